/*
 * Serves canned HTTP replies on a loopback port and records each request it receives. Start binds
 * port 0, learns the port the system picked and runs an accept thread. Each accepted connection
 * gets its own thread, which reads one request, records it, answers from the reply table keyed by
 * path, and closes. The reply table, the recorded requests, the live sockets and the thread
 * handles are shared across these threads under one SRW lock. Stop, which the destructor also
 * calls, waits for the threads so that none outlives the server it points to.
 */
#include "tests/harness/http_test_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace corvala::harness {
namespace {

// Holds the SRW lock exclusively for its scope; every user in this file takes it this way, readers
// included.
class SharedLock {
 public:
  explicit SharedLock(SRWLOCK* lock) : lock_(lock) { AcquireSRWLockExclusive(lock_); }
  ~SharedLock() { ReleaseSRWLockExclusive(lock_); }
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;

 private:
  SRWLOCK* lock_;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Strips only spaces and tabs, so "Set-Cookie:d=4" and "Set-Cookie: d=4" give the same name and
// value; an all-blank text gives "".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Splits the bytes received so far into the parts of a request.
RecordedRequest Parse(const std::string& raw, size_t headerEnd) {
  // `headerEnd` points just past the last header's CRLF. For "GET /a HTTP/1.1\r\nHost:
  // x\r\n\r\nbody" the request line ends at 15 and the blank line starts at 24, so `headerEnd` is
  // 26, the header block is "Host: x\r\n" and the body starts at 28.
  RecordedRequest request;
  request.raw = raw;
  const size_t lineEnd = raw.find("\r\n");
  request.requestLine = raw.substr(0, lineEnd);
  // With no space the method is the whole line and the target stays empty; with one space the
  // target runs to the line's end.
  const size_t space = request.requestLine.find(' ');
  request.method = request.requestLine.substr(0, space);
  if (space != std::string::npos) {
    const size_t second = request.requestLine.find(' ', space + 1);
    request.target = request.requestLine.substr(space + 1, second == std::string::npos ? std::string::npos
                                                                                        : second - space - 1);
  }
  if (lineEnd != std::string::npos && lineEnd + 2 <= headerEnd) {
    request.headerBlock = raw.substr(lineEnd + 2, headerEnd - (lineEnd + 2));
  }
  size_t at = 0;
  // Lines without a colon are dropped; names and values keep their case and order, and repeated
  // headers all stay.
  while (at < request.headerBlock.size()) {
    size_t end = request.headerBlock.find("\r\n", at);
    if (end == std::string::npos) end = request.headerBlock.size();
    const std::string line = request.headerBlock.substr(at, end - at);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    at = end + 2;
  }
  // Clamped, so substr stays in range for any `headerEnd`.
  request.body = raw.substr(std::min(raw.size(), headerEnd + 2));
  return request;
}

size_t ContentLength(const RecordedRequest& request) {
  const std::string value = request.Header("Content-Length");
  // A missing header gives 0, and since strtoul reads only leading digits, an unparsable value
  // gives 0 too.
  return value.empty() ? 0 : static_cast<size_t>(std::strtoul(value.c_str(), nullptr, 10));
}

void SendAll(SOCKET socket, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    // A failed or zero-byte send ends the write silently; the caller closes the socket either way.
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Allocated on the heap for one connection thread, which deletes it once Serve returns. The socket
// travels as uintptr_t, as the server's connection list holds it.
struct ConnectionContext {
  HttpTestServer* server;
  uintptr_t socket;
};

}  // namespace

int RecordedRequest::HeaderCount(const std::string& name) const {
  // Names compare case-insensitively, so "content-length" and "Content-Length" count as the same
  // header.
  const std::string wanted = Lower(name);
  return static_cast<int>(std::count_if(headers.begin(), headers.end(),
                                        [&](const auto& header) { return Lower(header.first) == wanted; }));
}

std::string RecordedRequest::Header(const std::string& name) const {
  const std::string wanted = Lower(name);
  for (const auto& header : headers) {
    // The first match wins; later values of a repeated header are reachable only through
    // `headers`.
    if (Lower(header.first) == wanted) return header.second;
  }
  return {};
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

HttpTestServer::HttpTestServer() : listener_(INVALID_SOCKET) {
  using namespace test_paths;
  // Canned replies carry no Content-Length of their own: Serve adds one from the body's size,
  // along with Connection: close.
  replies_[kText] = {200, "OK", {"Content-Type: text/plain"}, "hello"};
  replies_[kCookies] = {200,
                        "OK",
                        {"Set-Cookie: a=1; path=/", "set-cookie: b=2", "SET-COOKIE: c=3; HttpOnly",
                         "Set-Cookie:d=4;path=/"},
                        "cookies"};
  replies_[kRedirect] = {302, "Found", {"Location: /text"}, "moved"};
  replies_[kLarge] = {200, "OK", {"Content-Type: text/plain"}, LargeBody()};
  replies_[kPng] = {200, "OK", {"Content-Type: image/png"}, PngBody()};
  replies_[kUtf8] = {200, "OK", {"Content-Type: text/plain; charset=utf-8"}, "\xe4\xb8\xad\xe6\x96\x87"};
  replies_[kGbk] = {200, "OK", {"Content-Type: text/plain; charset=gbk"}, "\xd6\xd0\xce\xc4"};
  replies_[kEscapes] = {200, "OK", {"Content-Type: text/plain"}, "\\u4e2d\\u6587"};
  replies_[kLargeHeaders] = {200, "OK", {"X-Long: " + LargeHeaderValue(), "Set-Cookie: long=1"}, "long headers"};
  // A neverAnswer reply records the request and holds the connection open, unanswered, until Stop
  // sets the stop event.
  CannedReply never;
  never.neverAnswer = true;
  replies_[kNever] = never;
}

HttpTestServer::~HttpTestServer() { Stop(); }

std::string HttpTestServer::LargeBody() {
  std::string body;
  // Cycles a to z until the body is 3000 bytes: 115 full alphabets (2990 bytes), then a to j.
  for (int i = 0; body.size() < 3000; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}

std::string HttpTestServer::PngBody() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // Built with an explicit size, so the embedded zero bytes are kept.
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

std::string HttpTestServer::LargeHeaderValue() { return std::string(6000, 'h'); }

bool HttpTestServer::Start() {
  // A second Start while the server is running does nothing and reports success.
  if (acceptThread_ != nullptr) return true;
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
  // Set before anything else can fail, so Stop balances this WSAStartup even after a failed Start.
  winsock_ = true;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // a free port, picked by the system
  int length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return false;
  }
  listener_ = listener;
  // getsockname above filled in the port the system chose for port 0; Url builds on it.
  port_ = ntohs(address.sin_port);
  // Manual-reset, so once set it stays signalled for the accept thread and for every
  // never-answering connection at once.
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  acceptThread_ = CreateThread(nullptr, 0, AcceptThread, this, 0, nullptr);
  return acceptThread_ != nullptr;
}

void HttpTestServer::Stop() {
  // Signalled first: connections waiting in a never-answer reply wake, and any client the accept
  // thread takes from now on is closed at once.
  if (stopEvent_ != nullptr) SetEvent(stopEvent_);
  // Closing the listener makes the blocked accept fail, which ends the accept thread; the exchange
  // makes a second Stop skip this step.
  if (listener_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(std::exchange(listener_, INVALID_SOCKET)));
  if (acceptThread_ != nullptr) {
    WaitForSingleObject(acceptThread_, 5000);
    CloseHandle(std::exchange(acceptThread_, nullptr));
  }
  std::vector<HANDLE> threads;
  {
    SharedLock guard(&lock_);
    // Closing a socket ends a connection thread's blocking receive.
    for (uintptr_t connection : connections_) shutdown(static_cast<SOCKET>(connection), SD_BOTH);
    // The handles are taken out under the lock but waited on after it is released, because each
    // connection thread takes the same lock at the end of Serve and would otherwise block.
    threads.swap(threads_);
  }
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
  }
  // Closed only after every thread that might wait on it has been waited for.
  if (stopEvent_ != nullptr) CloseHandle(std::exchange(stopEvent_, nullptr));
  if (winsock_) {
    WSACleanup();
    winsock_ = false;
  }
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::SetReply(const std::string& path, CannedReply reply) {
  SharedLock guard(&lock_);
  replies_[path] = std::move(reply);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  SharedLock guard(&lock_);
  return requests_;
}

RecordedRequest HttpTestServer::LastRequest() const {
  SharedLock guard(&lock_);
  return requests_.empty() ? RecordedRequest{} : requests_.back();
}

void HttpTestServer::ClearRequests() {
  SharedLock guard(&lock_);
  requests_.clear();
}

CannedReply HttpTestServer::ReplyFor(const std::string& target) const {
  // The query is dropped before the lookup, so "/text?x=1" finds the "/text" reply; an unknown
  // path gets a 404.
  const std::string path = target.substr(0, target.find('?'));
  SharedLock guard(&lock_);
  auto found = replies_.find(path);
  // Returned by copy, so the caller can use the reply after the lock is released, even if SetReply
  // replaces the entry meanwhile.
  if (found != replies_.end()) return found->second;
  return {404, "Not Found", {"Content-Type: text/plain"}, "not found"};
}

DWORD WINAPI HttpTestServer::AcceptThread(void* self) {
  auto* server = static_cast<HttpTestServer*>(self);
  for (;;) {
    SOCKET client = accept(static_cast<SOCKET>(server->listener_), nullptr, nullptr);
    if (client == INVALID_SOCKET) return 0;  // the listener was closed
    // Registration happens under the lock, against connection threads erasing their own sockets
    // from connections_ and against Stop's swap of threads_.
    SharedLock guard(&server->lock_);
    // A client accepted after Stop has set the event is closed without being served.
    if (WaitForSingleObject(server->stopEvent_, 0) == WAIT_OBJECT_0) {
      closesocket(client);
      return 0;
    }
    server->connections_.push_back(client);
    auto* context = new ConnectionContext{server, client};
    HANDLE thread = CreateThread(nullptr, 0, ConnectionThread, context, 0, nullptr);
    if (thread == nullptr) {
      delete context;
      continue;
    }
    server->threads_.push_back(thread);
  }
}

DWORD WINAPI HttpTestServer::ConnectionThread(void* context) {
  auto* connection = static_cast<ConnectionContext*>(context);
  // The context is deleted only after Serve returns, since Serve runs on the server pointer it
  // carries.
  connection->server->Serve(connection->socket);
  delete connection;
  return 0;
}

void HttpTestServer::Serve(uintptr_t connection) {
  const SOCKET client = static_cast<SOCKET>(connection);
  std::string raw;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  RecordedRequest request;
  for (;;) {
    const int n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    raw.append(buffer, static_cast<size_t>(n));
    // Searched again after every receive until found, so a blank line split across two receives is
    // still seen.
    if (headerEnd == std::string::npos) headerEnd = raw.find("\r\n\r\n");
    if (headerEnd != std::string::npos) {
      // Once the headers are complete, the request is reparsed after each chunk. Reading stops
      // when the body reaches Content-Length (at once when there is none), or when the peer closes
      // or errors, which leaves a shorter body.
      request = Parse(raw, headerEnd + 2);
      if (request.body.size() >= ContentLength(request)) break;
    }
  }
  // A connection that closes before its headers are complete gets no reply and is not recorded.
  if (headerEnd != std::string::npos) {
    const CannedReply reply = ReplyFor(request.target);
    {
      SharedLock guard(&lock_);
      // Recorded before answering, so a test that has seen the reply also finds the request in
      // Requests().
      requests_.push_back(request);
    }
    if (reply.neverAnswer) {
      WaitForSingleObject(stopEvent_, INFINITE);
    } else {
      std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
      for (const std::string& line : reply.headerLines) head += line + "\r\n";
      head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
      SendAll(client, head + reply.body);
    }
  }
  // Removed from connections_ under the lock, so Stop does not shut down a socket that is being
  // closed here.
  SharedLock guard(&lock_);
  connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
  shutdown(client, SD_BOTH);
  closesocket(client);
}

}  // namespace corvala::harness
