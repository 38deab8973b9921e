#include "framework/channel.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/channel_codec.h"

namespace corvala {

namespace {

constexpr std::uint8_t kFlagWaiting = 0x01;
constexpr std::uint8_t kFlagReceived = 0x02;

// A receiver whose UI thread hangs would otherwise hold the sending UI thread
// with it for good.
constexpr UINT kSendTimeoutMs = 5000;

// Only what looking at the sender's pages, reading the descriptor and
// payload and writing the receipt need.
constexpr DWORD kSenderAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION;

constexpr DWORD kReadablePages =
    PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
// A flag the sender set itself lies on a page it can write (a write-copy page
// gets its private copy).
constexpr DWORD kWritablePages = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// The channel state of the program; there is one per process because the
// window procedure that receives has nowhere else to find it. The lists are
// parallel: index i of each belongs to the same channel.
struct ChannelTable {
  HWND channelWindow = nullptr;
  WNDPROC previousProcedure = nullptr;
  std::vector<UINT> messageIds;
  std::vector<Text> names;
  std::vector<ChannelCallback> callbacks;
  std::vector<Bytes> lastData;
  std::vector<DWORD> lastSenders;  // process id that sent lastData, 0 for none
  DWORD ownProcessId = 0;  // taken on the first send and kept
};

ChannelTable& Table() {
  static ChannelTable table;
  return table;
}

std::optional<std::size_t> FindByMessage(const ChannelTable& table, UINT message) {
  for (std::size_t i = 0; i < table.messageIds.size(); ++i) {
    if (table.messageIds[i] == message) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindByName(const ChannelTable& table, const Text& name) {
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    if (table.names[i] == name) return i;
  }
  return std::nullopt;
}

DWORD OwnProcessId(ChannelTable& table) {
  if (table.ownProcessId == 0) table.ownProcessId = GetCurrentProcessId();
  return table.ownProcessId;
}

// Flag, payload copy and descriptor of one send, in one block the sender
// owns: the receiver reads and writes it through our process memory, so it
// must stay put while the receiver may still act on the message.
class SendBlock {
 public:
  explicit SendBlock(const Bytes& payload)
      : size_(1 + payload.size() + kDescriptorMaxLength), block_(new std::uint8_t[size_]()) {
    block_[0] = kFlagWaiting;
    if (!payload.empty()) std::memcpy(block_.get() + 1, payload.data(), payload.size());
    ChannelDescriptor descriptor;
    descriptor.flagAddress = Address(block_.get());
    descriptor.payloadLength = payload.size();
    descriptor.payloadAddress = payload.empty() ? 0 : Address(block_.get() + 1);
    const Text text = BuildChannelDescriptor(descriptor);
    descriptorLength_ = text.size();
    std::memcpy(Descriptor(), text.data(), text.size());
  }

  std::uint8_t Flag() const { return block_[0]; }
  std::uint8_t* Descriptor() const { return block_.get() + size_ - kDescriptorMaxLength; }
  std::size_t DescriptorLength() const { return descriptorLength_; }
  // A receiver that did not answer in time may still read or write the block
  // later, when its UI thread gets to the message: leave it allocated.
  void Abandon() { (void)block_.release(); }

 private:
  static std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> block_;
  std::size_t descriptorLength_ = 0;
};

class ProcessHandle {
 public:
  explicit ProcessHandle(HANDLE handle) : handle_(handle) {}
  ~ProcessHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The sender's memory as one message may use it: only pages the sender
// itself can read (descriptor, payload) or write (flag) are touched, guard
// pages never. ReadProcessMemory and WriteProcessMemory do not ask this
// themselves: Windows writes read-only pages of the target and turns off a
// guard page it touches, and Wine reads guard and no-access pages and
// writes read-only ones; the receiver would take bytes the sender never
// exposed and write where the sender itself could not.
class SenderMemory {
 public:
  explicit SenderMemory(HANDLE process) : process_(process) {}

  bool Read(std::uint64_t address, void* into, std::size_t size) {
    if (!Allows(address, size, kReadablePages)) return false;
    SIZE_T read = 0;
    return ReadProcessMemory(process_, Pointer(address), into, size, &read) && read == size;
  }

  // Writes the receipt where the flag still waits, over no other byte.
  bool WriteReceipt(std::uint64_t flagAddress) {
    std::uint8_t flag = 0;
    if (!Allows(flagAddress, 1, kWritablePages) || !Read(flagAddress, &flag, 1) || flag != kFlagWaiting) return false;
    const std::uint8_t receipt = kFlagReceived;
    SIZE_T written = 0;
    return WriteProcessMemory(process_, Pointer(flagAddress), &receipt, 1, &written) && written == 1;
  }

 private:
  struct Region {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool usable = false;  // committed, no guard page
    DWORD protection = 0;
  };

  static LPVOID Pointer(std::uint64_t address) { return reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(address)); }

  bool Allows(std::uint64_t address, std::uint64_t size, DWORD access) {
    if (size == 0) return true;
    const std::uint64_t end = address + size;
    if (end < address || end - 1 > std::numeric_limits<std::uintptr_t>::max()) return false;
    for (std::uint64_t at = address; at < end;) {
      const auto region = RegionAt(at);
      if (!region || !region->usable || (region->protection & access) == 0) return false;
      at = region->end;
    }
    return true;
  }

  // Each look into another process costs about as much as a whole message
  // under Wine, and descriptor, payload and flag of a send mostly lie in one
  // region: each region is looked at once per message.
  std::optional<Region> RegionAt(std::uint64_t at) {
    for (const Region& region : seen_) {
      if (at >= region.begin && at < region.end) return region;
    }
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQueryEx(process_, Pointer(at), &info, sizeof info) != sizeof info) return std::nullopt;
    Region region;
    region.begin = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
    region.end = region.begin + info.RegionSize;
    if (region.end <= at || region.begin > at) return std::nullopt;
    region.usable = info.State == MEM_COMMIT && (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
    region.protection = info.Protect;
    seen_.push_back(region);
    return region;
  }

  HANDLE process_;
  std::vector<Region> seen_;
};

// Reads the message's payload out of the sender's memory and writes the
// receipt only after the payload has been read whole, so the sender never
// hears of success for data that did not arrive. The receipt goes only where
// the flag still waits, never over a byte that is no flag of a send.
struct ReceivedPayload {
  Bytes payload;
  DWORD sender = 0;
};

std::optional<ReceivedPayload> ReceivePayload(WPARAM wParam, LPARAM lParam) {
  const auto packed = UnpackChannelWParam(static_cast<std::uint64_t>(wParam));
  if (!packed) return std::nullopt;
  // The receiver's own memory is no sender's: a message naming this process
  // would have it take its own bytes for a payload and write the receipt
  // into itself for whoever sent the message. Id lookups ignore the lowest
  // two bits of a process id.
  if ((packed->processId >> 2) == (GetCurrentProcessId() >> 2)) return std::nullopt;
  ProcessHandle sender(OpenProcess(kSenderAccess, FALSE, packed->processId));
  if (!sender.get()) return std::nullopt;

  SenderMemory memory(sender.get());

  std::string descriptorBytes(packed->descriptorLength, '\0');
  if (!memory.Read(static_cast<std::uintptr_t>(lParam), descriptorBytes.data(), descriptorBytes.size())) {
    return std::nullopt;
  }
  const auto descriptor = ParseChannelDescriptor(descriptorBytes);
  if (!descriptor) return std::nullopt;

  Bytes payload(static_cast<std::size_t>(descriptor->payloadLength));
  if (!payload.empty() && !memory.Read(descriptor->payloadAddress, payload.data(), payload.size())) {
    return std::nullopt;
  }
  if (!memory.WriteReceipt(descriptor->flagAddress)) return std::nullopt;
  return ReceivedPayload{std::move(payload), packed->processId};
}

LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = Table().previousProcedure;
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace

void SubclassChannelWindow(HWND window) {
  ChannelTable& table = Table();
  // Our procedure as its own previous one would call itself without end.
  if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ChannelWindowProc)) return;
  table.channelWindow = window;
  table.previousProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChannelWindowProc)));
}

bool RegisterChannel(const Text& name, ChannelCallback callback) {
  ChannelTable& table = Table();
  if (name.empty() || FindByName(table, name)) return false;
  const UINT id = RegisterWindowMessageA(name.c_str());
  // Message names are compared without case by the system, so two of our
  // names can share one number; the first keeps it.
  if (id == 0 || FindByMessage(table, id)) return false;
  if (callback) {
    for (ChannelCallback existing : table.callbacks) {
      if (existing == callback) return false;
    }
  }
  table.messageIds.push_back(id);
  table.names.push_back(name);
  table.callbacks.push_back(callback);
  table.lastData.emplace_back();
  table.lastSenders.push_back(0);
  return true;
}

Bytes FetchChannelData(const Text& name) {
  const ChannelTable& table = Table();
  const auto index = FindByName(table, name);
  return index ? table.lastData[*index] : Bytes{};
}

DWORD FetchChannelSender(const Text& name) {
  const ChannelTable& table = Table();
  const auto index = FindByName(table, name);
  return index ? table.lastSenders[*index] : 0;
}

bool SendChannelData(HWND target, const Text& name, const Bytes& payload) {
  ChannelTable& table = Table();
  const UINT message = RegisterWindowMessageA(name.c_str());
  const DWORD processId = OwnProcessId(table);
  if (!IsWindow(target) || message == 0) return false;

  SendBlock block(payload);
  // A process id of seven or more digits does not fit the packed number;
  // such a sender sends nothing rather than a wrapped number.
  const auto wParam = PackChannelWParam(processId, block.DescriptorLength());
  if (!wParam) return false;

  DWORD_PTR result = 0;
  const LRESULT answered = SendMessageTimeoutA(target, message, static_cast<WPARAM>(*wParam),
                                               reinterpret_cast<LPARAM>(block.Descriptor()), SMTO_NORMAL,
                                               kSendTimeoutMs, &result);
  if (!answered) {
    block.Abandon();
    return false;
  }
  return block.Flag() == kFlagReceived;
}

LRESULT CALLBACK ChannelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto index = FindByMessage(Table(), message);
  if (!index) return CallPrevious(window, message, wParam, lParam);

  // An undecodable message leaves empty data behind, as if it carried none.
  auto received = ReceivePayload(wParam, lParam);
  // The table may grow inside a callback; index and copies stay valid.
  Table().lastData[*index] = received ? std::move(received->payload) : Bytes{};
  Table().lastSenders[*index] = received ? received->sender : 0;
  const ChannelCallback callback = Table().callbacks[*index];
  if (callback) callback();
  return CallPrevious(window, message, wParam, lParam);
}

}  // namespace corvala
