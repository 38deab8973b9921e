// The message channel between two processes: this test process sends, the
// channel_peer program receives and reports through files in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "framework/channel.h"
#include "tests/harness/harness.h"

namespace corvala {
namespace {

using harness::ProgramRun;

const Text kChannel = "ChannelPeer";

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::StartOptions options;
    options.exe = harness::TestProgram(L"channel_peer");
    options.arguments = L"--channel " + ToWide(kChannel);
    peer_ = ProgramRun::Start(options);
    ASSERT_TRUE(peer_);
    window_ = peer_->WaitForMainWindow();
    ASSERT_TRUE(window_);
  }

  // A report file of the peer; nullopt when it was never written.
  std::optional<std::string> Report(const std::wstring& name) const {
    std::ifstream file(std::filesystem::path(peer_->folder() + L"\\" + name), std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  bool Send(const Text& channel, const Bytes& payload) { return SendChannelData(window_, channel, payload); }

  std::unique_ptr<ProgramRun> peer_;
  HWND window_ = nullptr;
};

TEST_F(ChannelTest, PayloadWithZeroBytesArrivesWhole) {
  const std::string payload("a\0b\0\0c\0", 7);
  ASSERT_TRUE(Send(kChannel, ToBytes(payload)));
  EXPECT_EQ(Report(L"data.bin"), payload);
  EXPECT_EQ(Report(L"count.txt"), "1");
}

TEST_F(ChannelTest, EmptyPayloadIsAcknowledgedAndReplacesData) {
  ASSERT_TRUE(Send(kChannel, ToBytes("not empty")));
  ASSERT_TRUE(Send(kChannel, Bytes{}));
  EXPECT_EQ(Report(L"data.bin"), "");
  EXPECT_EQ(Report(L"count.txt"), "2");
}

TEST_F(ChannelTest, SecondSendLeavesOnlySecondPayload) {
  ASSERT_TRUE(Send(kChannel, ToBytes("the first, longer payload")));
  ASSERT_TRUE(Send(kChannel, ToBytes("second")));
  // The report channel reads what the data channel holds after both sends.
  ASSERT_TRUE(Send(kChannel + "-report", ToBytes("report")));
  EXPECT_EQ(Report(L"report.bin"), "second");
}

TEST_F(ChannelTest, PayloadUpToTheLimitArrivesLargerOneIsRefused) {
  std::string largest(64 * 1024, '\0');
  for (size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<char>(i * 7 + 1);
  ASSERT_TRUE(Send(kChannel, ToBytes(largest)));
  EXPECT_EQ(Report(L"data.bin"), largest);

  // Refused without a receipt; the channel then holds empty data and its
  // callback still runs.
  EXPECT_FALSE(Send(kChannel, ToBytes(largest + "x")));
  EXPECT_EQ(Report(L"data.bin"), "");
  EXPECT_EQ(Report(L"count.txt"), "2");
}

TEST_F(ChannelTest, UnknownChannelOrNoWindowFails) {
  EXPECT_FALSE(Send("NoSuchChannel", ToBytes("x")));
  EXPECT_FALSE(SendChannelData(nullptr, kChannel, ToBytes("x")));
  HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(gone);
  DestroyWindow(gone);
  EXPECT_FALSE(SendChannelData(gone, kChannel, ToBytes("x")));
  EXPECT_FALSE(Send("", ToBytes("x")));
  EXPECT_EQ(Report(L"count.txt"), std::nullopt);
}

TEST_F(ChannelTest, RefusedRegistrationsLeaveTheFirstChannelWorking) {
  // data, report, hang accepted; same name, same message number (names
  // differ only in letter case), a callback in use and an empty name refused.
  EXPECT_EQ(Report(L"registrations.txt"), "1110000");
  EXPECT_FALSE(Send(kChannel + "-again", ToBytes("x")));
  ASSERT_TRUE(Send(kChannel, ToBytes("still here")));
  EXPECT_EQ(Report(L"data.bin"), "still here");
  EXPECT_EQ(Report(L"refused-callback-ran.txt"), std::nullopt);
}

TEST_F(ChannelTest, ReceiverThatDoesNotAnswerLetsTheSendGiveUp) {
  // The peer's UI thread stops for 11 s: the send that stops it and the one
  // queued behind it both give up after their wait.
  EXPECT_FALSE(Send(kChannel + "-hang", ToBytes("11000")));
  EXPECT_FALSE(Send(kChannel, ToBytes("late payload")));
  // Windows still delivers a message whose sender gave up, Wine drops it;
  // delivered late, it must find the sender's buffers intact.
  harness::PumpFor(2500);
  const auto count = Report(L"count.txt");
  if (count) {
    EXPECT_EQ(count, "1");
    EXPECT_EQ(Report(L"data.bin"), "late payload");
  }
  ASSERT_TRUE(Send(kChannel, ToBytes("answered again")));
  EXPECT_EQ(Report(L"data.bin"), "answered again");
}

}  // namespace
}  // namespace corvala
