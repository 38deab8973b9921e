// A hostile sender on the message channel: this test process sends the
// channel_receiver program malformed channel messages built by hand (wParam
// packings, descriptors pointing at every kind of page, lengths at and past
// the limits, ids of other and of ended processes, bytes changing while the
// receiver reads them) and then good payloads. The receiver must answer each
// message in time, deliver none of the malformed ones, leave every byte and
// every page protection of this process as it was (a good message may only
// turn its own waiting flag into the receipt), and keep delivering good ones.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/channel.h"
#include "tests/harness/exposed_pages.h"
#include "tests/harness/harness.h"

namespace corvala {
namespace {

using harness::ExposedPages;
using harness::ProgramRun;

const Text kChannel = "HostilePeer";
const Text kReport = kChannel + "-report";

// A receiver that takes longer than this over one message counts as hung.
constexpr UINT kAnswerMs = 5000;
// The bulk run: fixed seed, so that a failing message can be made again.
constexpr std::uint32_t kSeed = 20261215;
// Under Wine each message costs 1 to 2 ms (looking into the sender's pages
// from another process is the dearest part), so the 100,000 take two to
// four minutes; CORVALA_HOSTILE_MESSAGES asks for another count (at least
// 1,000) when working on the channel.
constexpr std::size_t kDefaultMalformed = 100000;

std::size_t MalformedCount() {
  const char* asked = std::getenv("CORVALA_HOSTILE_MESSAGES");
  const unsigned long long count = asked ? std::strtoull(asked, nullptr, 10) : 0;
  return count >= 1000 ? static_cast<std::size_t>(count) : kDefaultMalformed;
}
constexpr std::size_t kFailuresShown = 20;

constexpr std::size_t kPage = ExposedPages::kPageSize;
constexpr std::size_t kPayloadLimit = 64 * 1024;

// What the messages point at, page by page.
enum Page : std::size_t {
  kSlots = 0,    // descriptors, one slot of 64 bytes per message
  kFlags = 1,    // 1024 waiting flags (0x01), then bytes that are no flag
  kPayload = 2,  // 16 pages of payload bytes, the payload limit exactly
  kGuardPage = kPayload + kPayloadLimit / kPage,
  kNoAccessPage,
  kReadOnlyPage,
  kHole,    // reserved, never committed
  kIsland,  // read-write between two holes; the bytes that change live here
  kEndHole,
  kPageCount,
};

constexpr std::size_t kSlotSize = 64;
constexpr std::size_t kWaitingFlags = 1024;
// Inside the read-only, guard and no-access pages: descriptors from 0,
// waiting flags from 2048, payload bytes from 3072.
constexpr std::size_t kHiddenFlags = 2048;
constexpr std::size_t kHiddenPayload = 3072;
// Inside the island: the descriptor at 0, the payload from 1024.
constexpr std::size_t kIslandPayload = 1024;
constexpr std::size_t kIslandPayloadSize = 2048;

std::vector<ExposedPages::Kind> Layout() {
  std::vector<ExposedPages::Kind> kinds(kPageCount, ExposedPages::kReadWrite);
  kinds[kGuardPage] = ExposedPages::kGuard;
  kinds[kNoAccessPage] = ExposedPages::kNoAccess;
  kinds[kReadOnlyPage] = ExposedPages::kReadOnly;
  kinds[kHole] = ExposedPages::kReserved;
  kinds[kEndHole] = ExposedPages::kReserved;
  return kinds;
}

std::string Num(std::uint64_t value) { return std::to_string(value); }

std::string DescriptorText(std::uint64_t flag, std::uint64_t length, std::uint64_t payload) {
  return Num(flag) + "$" + Num(length) + "&" + Num(payload);
}

// The wire's packing, written out here so that a test can also pack what a
// sender never should: digit count, process id digits, L digits.
std::uint64_t Packed(const std::string& pidDigits, const std::string& lengthDigits) {
  return std::stoull(Num(pidDigits.size()) + pidDigits + lengthDigits);
}
std::uint64_t Packed(DWORD pid, std::size_t length) { return Packed(Num(pid), Num(length)); }

// Whether a receiver may take `bytes` (up to the first zero byte) for a
// descriptor: decimal fields without leading zeros that fit 64 bits, "$"
// after the first and "&" after the second, a length within the limit.
bool LooksLikeDescriptor(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  const auto dollar = text.find('$');
  const auto ampersand = text.find('&', dollar == std::string::npos ? 0 : dollar);
  if (dollar == std::string::npos || ampersand == std::string::npos) return false;
  const std::string fields[] = {text.substr(0, dollar), text.substr(dollar + 1, ampersand - dollar - 1),
                                text.substr(ampersand + 1)};
  std::uint64_t values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string& field = fields[i];
    if (field.empty() || field.size() > 20 || (field.size() > 1 && field[0] == '0')) return false;
    for (char c : field) {
      if (c < '0' || c > '9') return false;
    }
    if (field.size() == 20 && field > "18446744073709551615") return false;
    values[i] = std::stoull(field);
  }
  return values[1] <= kPayloadLimit;
}

// A descriptor as it fills its slot, zero bytes after it.
std::string Padded(const std::string& text) {
  std::string slot = text;
  slot.resize(kSlotSize, '\0');
  return slot;
}

std::uint64_t AddressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Addresses no process has memory at: the first page, past the user part of
// the address space, the kernel's part, the top.
const std::uint64_t kNowhere[] = {0, 1, 0xFFF, 0x1000, 0x0000800000000000ull, 0xFFFF800000000000ull,
                                  0xFFFFFFFFFFFFFFFFull};

struct Message {
  std::string what;
  std::uint64_t wParam = 0;
  std::uint64_t lParam = 0;
};

// The process ids a hostile message may name instead of its sender's.
struct ForeignIds {
  DWORD receiver = 0;
  std::vector<DWORD> running;  // other processes of the session
  DWORD suspended = 0;         // one whose only thread never ran
  std::vector<DWORD> ended;    // one whose handle is still held, one gone
};

// Makes the messages: each one is a good message with at least one defect a
// receiver can see, so that a receiver that misses the defect delivers it.
class HostileMessages {
 public:
  HostileMessages(ExposedPages& pages, const ForeignIds& foreign, std::uint32_t seed)
      : pages_(pages), foreign_(foreign), ownPid_(GetCurrentProcessId()), random_(seed) {}

  // The pages' content the messages rely on; put once.
  void Fill() {
    std::string flags(kPage, '\0');
    for (std::size_t i = 0; i < kPage; ++i) flags[i] = i < kWaitingFlags ? '\x01' : "\x00\x02\xFF"[i % 3];
    pages_.Put(kFlags, 0, flags);
    std::string payload(kPayloadLimit, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 + 3);
    pages_.Put(kPayload, 0, payload);
    // Behind the hidden pages lies what a receiver must never take: good
    // descriptors naming waiting flags and payloads of the same page.
    for (Page page : {kGuardPage, kNoAccessPage, kReadOnlyPage}) {
      std::string content(kPage, '\x5A');
      for (std::size_t slot = 0; slot < kHiddenFlags; slot += kSlotSize) {
        const std::string text = DescriptorText(pages_.Address(page, kHiddenFlags + slot / kSlotSize),
                                                kSlotSize, pages_.Address(page, kHiddenPayload));
        content.replace(slot, kSlotSize, Padded(text));
      }
      std::fill(content.begin() + kHiddenFlags, content.begin() + kHiddenPayload, '\x01');
      pages_.Put(page, 0, content);
    }
  }

  // One random malformed message; its bytes are put in place before return.
  Message Next() {
    switch (Pick(9)) {
      case 0: return RandomWParam();
      case 1: return WrongPacking();
      case 2: return ForeignProcess();
      case 3: return UnreadableDescriptor();
      case 4: return BrokenDescriptor();
      case 5: return GarbageDescriptor();
      case 6: return LengthPastLimit();
      case 7: return UnreadablePayload();
      default: return BadFlag();
    }
  }

  // A message whose descriptor and payload in the island keep changing (see
  // Flipper); its flag is the one stable defect.
  Message Changing(const std::string& descriptor) {
    return {"changing descriptor " + descriptor, Packed(ownPid_, descriptor.size()), pages_.Address(kIsland)};
  }

  // The flags a changing descriptor may name: each is no waiting flag a
  // receiver may write.
  std::uint64_t StableBadFlag(std::size_t which) const {
    return which % 2 ? pages_.Address(kReadOnlyPage, kHiddenFlags) : pages_.Address(kFlags, kWaitingFlags);
  }

  // One message of each defect, each edge once; a failing one names itself.
  std::vector<Message> Table() {
    std::vector<Message> table;
    const std::string good = GoodText(16);
    auto placed = [&](const std::string& what, const std::string& text) { table.push_back(Placed(what, text)); };
    auto packed = [&](const std::string& what, std::uint64_t wParam) {
      Message m = Placed(what, good);
      m.wParam = wParam;
      table.push_back(m);
    };
    const std::uint64_t valid = Packed(ownPid_, good.size());
    packed("wParam 0", 0);
    packed("wParam one digit", 1);
    packed("wParam without L", Packed(Num(ownPid_), ""));
    packed("wParam high half set", (1ull << 32) | valid);
    packed("wParam negative", 0 - valid);
    packed("wParam just past 2147483647", 2147483648ull);
    packed("wParam all ones", ~0ull);
    packed("digit count one too many", std::stoull(Num(Num(ownPid_).size() + 1) + Num(ownPid_) + Num(good.size())));
    packed("digit count 9", std::stoull("9" + Num(ownPid_) + Num(good.size())));
    packed("process id with a leading zero", Packed("0" + Num(ownPid_), Num(good.size())));
    packed("L with a leading zero", Packed(Num(ownPid_), "0" + Num(good.size())));
    packed("L 4", Packed(ownPid_, 4));
    packed("L one past the longest descriptor", Packed(ownPid_, 3 * 20 + 3));
    packed("L cuts the descriptor before its &", Packed(ownPid_, good.find('&')));
    for (DWORD pid : foreign_.ended) packed("ended process " + Num(pid), Packed(pid, good.size()));
    packed("the receiver's own process id", Packed(foreign_.receiver, good.size()));
    packed("a suspended process", Packed(foreign_.suspended, good.size()));
    if (!foreign_.running.empty()) {
      packed("another running process", Packed(foreign_.running.front(), good.size()));
    }

    const std::uint64_t flag = pages_.Address(kFlags, 7);
    const std::uint64_t payload = pages_.Address(kPayload, 100);
    placed("flag byte that is not 0x01", DescriptorText(pages_.Address(kFlags, kWaitingFlags), 16, payload));
    placed("flag on a read-only page", DescriptorText(pages_.Address(kReadOnlyPage, kHiddenFlags), 16, payload));
    placed("flag on a guard page", DescriptorText(pages_.Address(kGuardPage, kHiddenFlags), 16, payload));
    placed("flag on a no-access page", DescriptorText(pages_.Address(kNoAccessPage, kHiddenFlags), 16, payload));
    placed("flag in reserved memory", DescriptorText(pages_.Address(kHole, 9), 16, payload));
    placed("flag at address 0", DescriptorText(0, 16, payload));
    placed("shortest descriptor, flag at 0", "0$0&0");
    placed("payload on a guard page", DescriptorText(flag, 16, pages_.Address(kGuardPage, kHiddenPayload)));
    placed("payload on a no-access page", DescriptorText(flag, 16, pages_.Address(kNoAccessPage, kHiddenPayload)));
    placed("payload in reserved memory", DescriptorText(flag, 16, pages_.Address(kHole)));
    placed("payload of the limit running into the guard page",
           DescriptorText(flag, kPayloadLimit, pages_.Address(kPayload, 1)));
    placed("payload running into reserved memory", DescriptorText(flag, 16, pages_.Address(kIsland, kPage - 8)));
    placed("payload starting in reserved memory", DescriptorText(flag, 16, pages_.Address(kIsland) - 8));
    placed("payload length one past the limit", DescriptorText(flag, kPayloadLimit + 1, payload));
    placed("payload length 2^64-1", DescriptorText(flag, ~0ull, payload));
    placed("payload address wraps around", DescriptorText(flag, 16, ~0ull - 7));
    placed("payload of 16 bytes at address 0", DescriptorText(flag, 16, 0));
    placed("flag field one past 2^64-1", "18446744073709551616$16&" + Num(payload));
    placed("no $", Num(flag) + "16&" + Num(payload));
    placed("& before $", Num(flag) + "&16$" + Num(payload));
    placed("leading zero in the length", Num(flag) + "$016&" + Num(payload));
    placed("sign before the length", Num(flag) + "$+16&" + Num(payload));
    placed("empty payload address", Num(flag) + "$16&");
    placed("zero byte before the &", Num(flag) + "$16" + std::string(1, '\0') + "&" + Num(payload));
    placed("trailing byte after the address", DescriptorText(flag, 16, payload) + "x");
    for (const auto& [what, lParam] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"descriptor on a guard page", pages_.Address(kGuardPage)},
             {"descriptor on a no-access page", pages_.Address(kNoAccessPage)},
             {"descriptor in reserved memory", pages_.Address(kHole)},
             {"descriptor on a read-only page naming a flag there", pages_.Address(kReadOnlyPage)},
             {"descriptor at address 0", 0},
             {"descriptor in the kernel's part", 0xFFFF800000000000ull}}) {
      Message m = Placed(what, good);
      m.lParam = lParam;
      table.push_back(m);
    }
    table.push_back(Straddling("descriptor running into the guard page", kGuardPage - 1, good));
    table.push_back(Straddling("descriptor running into reserved memory", kIsland, good));
    return table;
  }

  // A good descriptor text of `length` payload bytes: waiting flag, payload
  // inside the payload pages.
  std::string GoodText(std::size_t length) {
    return DescriptorText(WaitingFlag(), length, PayloadAddress(length));
  }

 private:
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::uint64_t Any64() { return std::uniform_int_distribution<std::uint64_t>()(random_); }
  template <typename T, std::size_t N>
  const T& OneOf(const T (&items)[N]) {
    return items[Pick(N)];
  }

  std::uint64_t WaitingFlag() { return pages_.Address(kFlags, Pick(kWaitingFlags)); }
  std::uint64_t PayloadAddress(std::size_t length) {
    return pages_.Address(kPayload, Pick(kPayloadLimit - std::min(length, kPayloadLimit) + 1));
  }
  std::size_t PayloadLength() {
    switch (Pick(4)) {
      case 0: return 0;
      case 1: return kPayloadLimit;
      default: return 1 + Pick(300);
    }
  }
  std::string GoodText() { return GoodText(PayloadLength()); }

  // Puts `text` into the next slot; the message names it with its own length.
  Message Placed(const std::string& what, const std::string& text) {
    const std::size_t slot = nextSlot_++ % (kPage / kSlotSize);
    pages_.Put(kSlots, slot * kSlotSize, Padded(text.substr(0, kSlotSize)));
    return {what + ": " + Printable(text), Packed(ownPid_, std::max<std::size_t>(text.size(), 1)),
            pages_.Address(kSlots, slot * kSlotSize)};
  }

  // A good descriptor whose bytes begin at the end of `page` and run on
  // into the next one.
  Message Straddling(const std::string& what, std::size_t page, const std::string& text) {
    const std::size_t inside = 1 + Pick(text.size() - 1);
    pages_.Put(page, kPage - inside, text);
    return {what + ": " + text, Packed(ownPid_, text.size()), pages_.Address(page, kPage - inside)};
  }

  static std::string Printable(const std::string& text) {
    std::string shown;
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7F) {
        shown += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        shown += hex;
      }
    }
    return shown;
  }

  Message RandomWParam() {
    Message m = Placed("random wParam", GoodText());
    switch (Pick(3)) {
      case 0: m.wParam = Any64(); break;
      case 1: m.wParam = Any64() % 2147483648ull; break;
      default: {
        std::string digits = Num(1 + Pick(9));
        const std::size_t count = 1 + Pick(12);
        for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + Pick(10));
        m.wParam = std::stoull(digits);
      }
    }
    if (NamesThisProcess(m.wParam)) m.wParam = 0;
    m.what += " " + Num(m.wParam);
    return m;
  }

  // Process ids name the same process whatever their lowest two bits.
  bool IsThisProcess(DWORD pid) const { return (pid >> 2) == (ownPid_ >> 2); }

  bool NamesThisProcess(std::uint64_t wParam) const {
    const std::string digits = Num(wParam);
    const std::size_t d = static_cast<std::size_t>(digits[0] - '0');
    if (d == 0 || d > 9 || digits.size() < d + 1) return false;
    return IsThisProcess(static_cast<DWORD>(std::stoull(digits.substr(1, d))));
  }

  Message WrongPacking() {
    const std::string text = GoodText();
    Message m = Placed("wrong packing", text);
    const std::string pid = Num(ownPid_);
    const std::string length = Num(text.size());
    switch (Pick(8)) {
      case 0: m.wParam = Packed(ownPid_, Pick(5)); break;                   // below the shortest
      case 1: m.wParam = Packed(ownPid_, 63 + Pick(900)); break;            // past the longest
      case 2: m.wParam = Packed(ownPid_, 1 + Pick(text.find('&'))); break;  // cut before "&"
      case 3: m.wParam = Packed("0" + pid, length); break;
      case 4: m.wParam = Packed(pid, "0" + length); break;
      case 5: m.wParam = std::stoull(Num(pid.size() + 1 + Pick(std::max<std::size_t>(1, 8 - pid.size()))) + pid + length);
              break;
      case 6: m.wParam = (std::uint64_t{1 + Pick(0xFFFFFFFF)} << 32) | Packed(ownPid_, text.size()); break;
      default: m.wParam = 0 - Packed(ownPid_, text.size()); break;
    }
    m.what += " " + Num(m.wParam);
    return m;
  }

  Message ForeignProcess() {
    const std::string text = GoodText();
    Message m = Placed("foreign process", text);
    DWORD pid = foreign_.receiver;
    switch (Pick(5)) {
      case 0: if (!foreign_.running.empty()) pid = foreign_.running[Pick(foreign_.running.size())]; break;
      case 3: pid = foreign_.suspended; break;
      case 1: if (!foreign_.ended.empty()) pid = foreign_.ended[Pick(foreign_.ended.size())]; break;
      case 2: pid = static_cast<DWORD>(1 + Pick(999999)); break;
      default: break;
    }
    if (IsThisProcess(pid)) pid = foreign_.receiver;
    m.wParam = Packed(pid, text.size());
    m.what += " pid " + Num(pid);
    return m;
  }

  Message UnreadableDescriptor() {
    const std::string text = GoodText();
    switch (Pick(6)) {
      case 0: return Straddling("descriptor running into the guard page", kGuardPage - 1, text);
      case 1: return Straddling("descriptor running into reserved memory", kIsland, text);
      case 2: {
        Message m = Straddling("descriptor starting in reserved memory", kHole, text);
        return m;
      }
      default: {
        Message m = Placed("descriptor elsewhere", text);
        // The read-only page's descriptors name flags on that page.
        const Page pages[] = {kGuardPage, kNoAccessPage, kHole, kReadOnlyPage};
        switch (Pick(3)) {
          case 0: m.lParam = pages_.Address(OneOf(pages), Pick(kHiddenFlags / kSlotSize) * kSlotSize); break;
          case 1: m.lParam = OneOf(kNowhere); break;
          default: m.lParam = 0 - Pick(64); break;
        }
        m.what += " at " + Num(m.lParam);
        return m;
      }
    }
  }

  // A good descriptor with one byte made wrong: a digit turned into any
  // other byte but zero, "$" or "&" dropped, moved or doubled, a field
  // emptied, given a sign or a leading zero, made too long.
  Message BrokenDescriptor() {
    std::string text = GoodText();
    const auto dollar = text.find('$');
    const auto ampersand = text.find('&');
    std::vector<std::size_t> digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= '0' && text[i] <= '9') digits.push_back(i);
    }
    const std::size_t fieldStart[] = {0, dollar + 1, ampersand + 1};
    const std::size_t field = Pick(3);
    switch (Pick(8)) {
      case 0: {
        char byte;
        do byte = static_cast<char>(1 + Pick(255));
        while (byte >= '0' && byte <= '9');
        text[digits[Pick(digits.size())]] = byte;
        break;
      }
      case 1: text.erase(Pick(2) ? dollar : ampersand, 1); break;
      case 2: text.insert(digits[Pick(digits.size())], Pick(2) ? "$" : "&"); break;
      case 3: text.insert(fieldStart[field], OneOf({"+", "-", " ", "0", "0x"})); break;
      case 4: text.insert(fieldStart[field], std::string(21, '9')); break;
      case 5: text[dollar] = '&', text[ampersand] = '$'; break;
      case 6: text.insert(Pick(ampersand + 1), std::string(1, '\0')); break;
      default: text += OneOf({"x", "$", "&", "-", " "}); break;
    }
    if (LooksLikeDescriptor(text)) text = "$" + text;
    return Placed("broken descriptor", text);
  }

  // Bytes drawn mostly from digits, "$" and "&", of any length a slot holds.
  Message GarbageDescriptor() {
    std::string text(1 + Pick(kSlotSize - 2), '\0');
    for (char& c : text) {
      const std::size_t kind = Pick(10);
      c = kind < 6 ? static_cast<char>('0' + Pick(10)) : kind == 6 ? '$' : kind == 7 ? '&' : static_cast<char>(Pick(256));
    }
    if (LooksLikeDescriptor(text)) text = "&" + text;
    return Placed("garbage descriptor", text);
  }

  Message LengthPastLimit() {
    const std::string lengths[] = {Num(kPayloadLimit + 1), Num(kPayloadLimit + 1 + Pick(1000000)), "4294967295",
                                   "4294967296", "9223372036854775808", "18446744073709551615",
                                   "18446744073709551616", "99999999999999999999999"};
    const std::string text = Num(WaitingFlag()) + "$" + OneOf(lengths) + "&" + Num(pages_.Address(kPayload));
    return Placed("payload length past the limit", text);
  }

  Message UnreadablePayload() {
    std::size_t length = 1 + Pick(kPayloadLimit);
    std::uint64_t address = 0;
    // A payload that begins readable and runs on past the end of what is.
    auto runningInto = [&](Page page, std::size_t readable) {
      address = pages_.Address(page) - readable;
      length = readable + 1 + Pick(kPayloadLimit - readable);
    };
    switch (Pick(8)) {
      case 0: runningInto(kGuardPage, 1 + Pick(2 * kPage)); break;
      case 1: address = pages_.Address(kGuardPage, Pick(kPage)); break;
      case 2: address = pages_.Address(kNoAccessPage, Pick(kPage)); break;
      case 3: address = pages_.Address(kHole, Pick(kPage)); break;
      case 4: runningInto(kEndHole, 1 + Pick(kPage - 1)); break;
      case 5: address = pages_.Address(kIsland) - 1 - Pick(kPage); break;  // begins in the hole
      case 6: address = OneOf(kNowhere); break;
      default: address = 0 - 1 - Pick(length); break;  // wraps around
    }
    return Placed("unreadable payload", DescriptorText(WaitingFlag(), length, address));
  }

  Message BadFlag() {
    const std::size_t length = PayloadLength();
    std::uint64_t flag = 0;
    switch (Pick(8)) {
      case 0: flag = pages_.Address(kFlags, kWaitingFlags + Pick(kPage - kWaitingFlags)); break;  // no flag
      case 1: flag = pages_.Address(kReadOnlyPage, kHiddenFlags + Pick(kHiddenPayload - kHiddenFlags)); break;
      case 2: flag = pages_.Address(kGuardPage, kHiddenFlags + Pick(kHiddenPayload - kHiddenFlags)); break;
      case 3: flag = pages_.Address(kNoAccessPage, kHiddenFlags + Pick(kHiddenPayload - kHiddenFlags)); break;
      case 4: flag = pages_.Address(Pick(2) ? kHole : kEndHole, Pick(kPage)); break;
      case 5: flag = OneOf(kNowhere); break;
      case 6: flag = pages_.Address(kSlots, (nextSlot_ % (kPage / kSlotSize)) * kSlotSize); break;  // its own digit
      default: flag = 0 - 1 - Pick(4096); break;
    }
    return Placed("bad flag", DescriptorText(flag, length, PayloadAddress(length)));
  }

  ExposedPages& pages_;
  const ForeignIds& foreign_;
  DWORD ownPid_;
  std::mt19937_64 random_;
  std::size_t nextSlot_ = 0;
};

// Keeps rewriting the island's descriptor and payload while messages name
// them: two descriptors of the same length and flag but other payload
// lengths and addresses, and payload bytes that change on every turn.
class Flipper {
 public:
  Flipper(ExposedPages& pages, std::uint64_t flag) : pages_(pages) {
    const std::uint64_t payload = pages.Address(kIsland, kIslandPayload);
    // The other one names a payload in the hole, with as many digits.
    std::uint64_t elsewhere = pages.Address(kHole, kIslandPayload);
    if (Num(elsewhere).size() != Num(payload).size()) elsewhere = payload;
    variants_[0] = DescriptorText(flag, kIslandPayloadSize, payload);
    variants_[1] = DescriptorText(flag, 9999, elsewhere);
    pages_.Exclude(kIsland);
    thread_ = std::thread([this] { Run(); });
  }
  ~Flipper() { Stop(); }

  const std::string& Descriptor(std::size_t which) const { return variants_[which % 2]; }

  // Stops and tells the pages what the island holds after the last turn.
  void Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    const std::uint64_t last = turns_.load();
    pages_.Expect(kIsland, 0, Padded(variants_[last % 2]));
    pages_.Expect(kIsland, kIslandPayload, std::string(kIslandPayloadSize, static_cast<char>(last)));
    pages_.Include(kIsland);
  }

  std::uint64_t Turns() const { return turns_.load(); }

 private:
  void Run() {
    std::uint8_t* island = pages_.Bytes(kIsland);
    std::uint64_t turn = 0;
    std::memcpy(island, Padded(variants_[0]).data(), kSlotSize);
    while (!stop_.load(std::memory_order_relaxed)) {
      ++turn;
      const std::string& text = variants_[turn % 2];
      std::memcpy(island, text.data(), text.size());
      std::memset(island + kIslandPayload, static_cast<int>(turn & 0xFF), kIslandPayloadSize);
      turns_.store(turn);
      if (turn % 64 == 0) std::this_thread::yield();
    }
  }

  ExposedPages& pages_;
  std::string variants_[2];
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> turns_{0};
};

class HostileChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    harness::StartOptions options;
    options.exe = harness::TestProgram(L"channel_receiver");
    receiver_ = ProgramRun::Start(options).release();
    if (receiver_) window_ = receiver_->WaitForMainWindow();
    foreign_ = new ForeignIds();
    if (receiver_) foreign_->receiver = receiver_->pid();
    // An ended process whose handle is still held (its id stays taken) and
    // one that is gone with its handle.
    held_ = ProgramRun::Start(options).release();
    if (held_) {
      held_->Kill();
      foreign_->ended.push_back(held_->pid());
    }
    if (auto gone = ProgramRun::Start(options)) {
      gone->Kill();
      foreign_->ended.push_back(gone->pid());
    }
    // Looking into a process whose threads do not run must not wait on it.
    std::wstring commandLine = L"\"" + options.exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(options.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       nullptr, &startup, &suspended_)) {
      foreign_->suspended = suspended_.dwProcessId;
    }
    foreign_->running = RunningProcesses();
  }

  static void TearDownTestSuite() {
    if (suspended_.hProcess) {
      TerminateProcess(suspended_.hProcess, 1);
      WaitForSingleObject(suspended_.hProcess, 5000);
      CloseHandle(suspended_.hThread);
      CloseHandle(suspended_.hProcess);
      suspended_ = {};
    }
    delete receiver_;
    delete held_;
    delete foreign_;
    receiver_ = held_ = nullptr;
    foreign_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(receiver_ && window_) << "the receiver did not start";
    ASSERT_TRUE(pages_.ok());
    messages_.Fill();
  }

  static std::vector<DWORD> RunningProcesses() {
    std::vector<DWORD> pids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ProcessID != GetCurrentProcessId() && entry.th32ProcessID != receiver_->pid() &&
          entry.th32ProcessID != suspended_.dwProcessId && entry.th32ProcessID != 0) {
        pids.push_back(entry.th32ProcessID);
      }
    }
    CloseHandle(snapshot);
    return pids;
  }

  struct Answer {
    bool answered = false;
    LRESULT result = 0;
  };

  static Answer Deliver(const Text& channel, std::uint64_t wParam, std::uint64_t lParam) {
    static const UINT data = RegisterWindowMessageA(kChannel.c_str());
    static const UINT report = RegisterWindowMessageA(kReport.c_str());
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutA(window_, channel == kChannel ? data : report,
                                                 static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                                                 SMTO_NORMAL, kAnswerMs, &result);
    return {answered != 0, static_cast<LRESULT>(result)};
  }

  // A number the receiver reports (see channel_receiver), asked for with a
  // good message of the report channel; -1 when it did not answer.
  static LRESULT Reported(const std::string& what) {
    std::string flag(1, '\x01');
    const std::string descriptor = DescriptorText(AddressOf(flag.data()), what.size(), AddressOf(what.data()));
    const Answer answer = Deliver(kReport, Packed(GetCurrentProcessId(), descriptor.size()), AddressOf(descriptor.data()));
    EXPECT_EQ(flag, "\x02") << "the report request got no receipt";
    return answer.answered ? answer.result : -1;
  }

  static std::uint32_t Fnv1a(const Bytes& bytes) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
  }

  // A good payload goes through and is what the receiver last delivered.
  void ExpectGoodPayloadDelivered(const std::string& text) {
    const LRESULT before = Reported("delivered");
    const Bytes payload(text.begin(), text.end());
    ASSERT_TRUE(SendChannelData(window_, kChannel, payload)) << "the good payload was refused";
    EXPECT_EQ(Reported("delivered"), before + 1);
    EXPECT_EQ(Reported("length"), static_cast<LRESULT>(payload.size()));
    EXPECT_EQ(static_cast<std::uint32_t>(Reported("digest")), Fnv1a(payload));
  }

  // Every byte and protection of the pages, the hidden ones too, as this
  // process left them.
  void ExpectPagesAsPut() {
    const std::string change = pages_.FirstChange(true);
    EXPECT_EQ(change, "");
    if (!change.empty()) pages_.Accept();
  }

  // Sends one malformed message; false when the receiver did not answer (it
  // hangs or has ended), after which nothing more can be learnt. Every other
  // fault is added as a failure, the first few with the message that caused
  // it, and taken as the new state so that it is told once.
  bool SendMalformed(const Message& message, std::size_t index) {
    const Answer answer = Deliver(kChannel, message.wParam, message.lParam);
    if (!answer.answered) {
      ADD_FAILURE() << "message " << index << " (" << message.what << ", wParam " << message.wParam << ", lParam "
                    << message.lParam << "): "
                    << (receiver_->IsRunning() ? "no answer within the wait" : "the receiver has ended");
      return false;
    }
    std::string fault;
    if (answer.result != delivered_) {
      fault = "delivered as payload " + std::to_string(answer.result);
      delivered_ = answer.result;
    }
    const std::string change = pages_.FirstChange(index % 1000 == 0);
    if (!change.empty()) {
      fault += (fault.empty() ? "" : "; ") + change;
      pages_.Accept();
    }
    if (!fault.empty() && ++faults_ <= kFailuresShown) {
      ADD_FAILURE() << "message " << index << " (" << message.what << ", wParam " << message.wParam << ", lParam "
                    << message.lParam << "): " << fault;
    }
    return true;
  }

  static ProgramRun* receiver_;
  static ProgramRun* held_;
  static HWND window_;
  static ForeignIds* foreign_;
  static PROCESS_INFORMATION suspended_;

  ExposedPages pages_{Layout()};
  HostileMessages messages_{pages_, *foreign_, kSeed};
  LRESULT delivered_ = 0;
  std::size_t faults_ = 0;
};

ProgramRun* HostileChannelTest::receiver_ = nullptr;
ProgramRun* HostileChannelTest::held_ = nullptr;
HWND HostileChannelTest::window_ = nullptr;
ForeignIds* HostileChannelTest::foreign_ = nullptr;
PROCESS_INFORMATION HostileChannelTest::suspended_{};

TEST_F(HostileChannelTest, EachDefectAloneIsRefusedAndTheChannelGoesOn) {
  ExpectGoodPayloadDelivered("before any defect");
  std::size_t index = 0;
  for (const Message& message : messages_.Table()) {
    SCOPED_TRACE(message.what);
    delivered_ = Reported("delivered");
    ASSERT_TRUE(SendMalformed(message, index++));
    ExpectPagesAsPut();
    ExpectGoodPayloadDelivered("after " + message.what);
  }
}

// What a sender may do stays allowed: descriptor and payload on a page it
// can only read, flag on one it writes.
TEST_F(HostileChannelTest, DescriptorAndPayloadOnReadOnlyPageArrive) {
  const std::string payload = "from a read-only page";
  const std::uint64_t flag = pages_.Address(kFlags, 3);
  const std::string text = DescriptorText(flag, payload.size(), pages_.Address(kReadOnlyPage, kHiddenPayload));
  pages_.Put(kReadOnlyPage, kHiddenPayload, payload);
  pages_.Put(kReadOnlyPage, kPage - kSlotSize, text + std::string(1, '\0'));
  const LRESULT before = Reported("delivered");
  const Answer answer = Deliver(kChannel, Packed(GetCurrentProcessId(), text.size()),
                                pages_.Address(kReadOnlyPage, kPage - kSlotSize));
  ASSERT_TRUE(answer.answered);
  EXPECT_EQ(answer.result, before + 1);
  EXPECT_EQ(static_cast<std::uint32_t>(Reported("digest")), Fnv1a(Bytes(payload.begin(), payload.end())));
  pages_.Expect(kFlags, 3, "\x02");
  ExpectPagesAsPut();
}

// A message naming the receiver's own process, whose memory holds a good
// descriptor at that address: the receiver would read its own bytes as a
// payload and write the receipt into itself for whoever sent it.
TEST_F(HostileChannelTest, MessageNamingTheReceiverItselfIsRefused) {
  harness::RemoteBuffer planted(window_, 256);
  ASSERT_TRUE(planted.ok());
  const std::uint64_t base = AddressOf(planted.address());
  const std::string payload = "the receiver's own bytes";
  const std::string text = DescriptorText(base + 128, payload.size(), base + 64);
  std::string content(256, '\0');
  content.replace(0, text.size(), text);
  content.replace(64, payload.size(), payload);
  content[128] = '\x01';
  ASSERT_TRUE(planted.Write(content.data(), content.size()));
  const LRESULT before = Reported("delivered");
  // The lowest two bits of a process id do not matter to the system.
  for (DWORD pid : {foreign_->receiver, foreign_->receiver | 1, foreign_->receiver | 3}) {
    SCOPED_TRACE(pid);
    const Answer answer = Deliver(kChannel, Packed(pid, text.size()), base);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.result, before);
  }
  char flag = 0;
  ASSERT_TRUE(planted.Read(&flag, 1, 128));
  EXPECT_EQ(flag, '\x01') << "the receiver wrote its receipt into itself";
  ExpectGoodPayloadDelivered("after messages naming the receiver");
}

TEST_F(HostileChannelTest, ManyMalformedMessagesDeliverNothing) {
  const std::size_t malformed = MalformedCount();
  const std::size_t changing = malformed / 20 * 2;  // of these, sent while bytes change, in two halves
  delivered_ = Reported("delivered");
  const LRESULT callsBefore = Reported("calls");
  const ULONGLONG start = GetTickCount64();
  std::size_t sent = 0;
  for (; sent < malformed - changing; ++sent) {
    if (!SendMalformed(messages_.Next(), sent)) break;
    // Now and then the receiver shows that it still keeps count.
    if (sent % 20000 == 19999) {
      ASSERT_EQ(Reported("calls"), callsBefore + static_cast<LRESULT>(sent + 1));
    }
  }
  ASSERT_EQ(sent, malformed - changing);
  // Half of the changing messages name a flag on the read-only page, half
  // a byte of the read-write page that is no flag.
  for (std::size_t half = 0; half < 2 && sent == malformed - changing + half * changing / 2; ++half) {
    Flipper flipper(pages_, messages_.StableBadFlag(half));
    for (std::size_t i = 0; i < changing / 2; ++i, ++sent) {
      if (!SendMalformed(messages_.Changing(flipper.Descriptor(i)), sent)) break;
    }
    flipper.Stop();
    EXPECT_GT(flipper.Turns(), changing / 2) << "the bytes hardly changed while the messages were read";
    ExpectPagesAsPut();
  }
  ASSERT_EQ(sent, malformed);
  ExpectPagesAsPut();
  EXPECT_EQ(faults_, 0u) << "malformed messages that were delivered or changed this process";
  EXPECT_EQ(Reported("calls"), callsBefore + static_cast<LRESULT>(malformed));
  const double seconds = static_cast<double>(GetTickCount64() - start) / 1000;
  std::printf("%zu malformed messages in %.1f s\n", sent, seconds);

  ExpectGoodPayloadDelivered("the one good payload after the malformed ones");
  EXPECT_TRUE(receiver_->IsRunning());
}

}  // namespace
}  // namespace corvala
