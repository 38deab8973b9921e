#pragma once
// A small HTTP/1.1 server inside the test process, for the suite's request
// code: it listens on 127.0.0.1 on a free port, records the raw bytes of
// every request it receives and answers each path with a canned reply. One
// thread accepts, one thread per connection reads and answers; every reply
// closes its connection.
//
//   HttpTestServer server;            // the standard replies below
//   ASSERT_TRUE(server.Start());
//   ... request server.Url("/cookies") ...
//   RecordedRequest r = server.LastRequest();
//
// Stop() (or the destructor) closes everything, also the connections of
// paths that never answer.
#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvala::harness {

struct RecordedRequest {
  std::string raw;          // every byte received, as received
  std::string requestLine;  // "GET /p?q=1 HTTP/1.1"
  std::string method;       // "GET"
  std::string target;       // "/p?q=1"
  std::string headerBlock;  // the header lines after the request line, each with its CR LF
  std::vector<std::pair<std::string, std::string>> headers;  // name and value, in order
  std::string body;

  // Header lines whose name equals `name` in any letter case.
  int HeaderCount(const std::string& name) const;
  // The first such header's value; empty when there is none.
  std::string Header(const std::string& name) const;
  // The header names in order of arrival.
  std::vector<std::string> HeaderNames() const;
};

struct CannedReply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::string> headerLines;  // without CR LF, e.g. "Set-Cookie: a=1"
  std::string body;                      // sent with a Content-Length
  bool neverAnswer = false;              // read the request, then keep silent until Stop
};

// Paths of the standard replies.
namespace test_paths {
inline constexpr const char* kText = "/text";            // 200, body "hello"
inline constexpr const char* kCookies = "/cookies";      // several Set-Cookie spellings, body "cookies"
inline constexpr const char* kRedirect = "/redirect";    // 302 to /text
inline constexpr const char* kLarge = "/large";          // body of 3000 bytes (LargeBody())
inline constexpr const char* kPng = "/png";              // a 1x1 PNG picture (PngBody())
inline constexpr const char* kUtf8 = "/utf8";            // 中文 in UTF-8
inline constexpr const char* kGbk = "/gbk";              // 中文 in GBK
inline constexpr const char* kEscapes = "/escapes";      // body \u4e2d\u6587
inline constexpr const char* kLargeHeaders = "/large-headers";  // a header block over 5000 bytes
inline constexpr const char* kNever = "/never";          // never answers
}  // namespace test_paths

class HttpTestServer {
 public:
  HttpTestServer();  // with the standard replies
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Listens on 127.0.0.1 on a port the system picks; false when it cannot.
  bool Start();
  // Closes the listener and every open connection, and waits for the threads.
  void Stop();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  // The reply for a path (the target up to its "?"); other paths get 404.
  void SetReply(const std::string& path, CannedReply reply);

  // Requests received so far, in order of arrival (safe while running).
  std::vector<RecordedRequest> Requests() const;
  RecordedRequest LastRequest() const;  // empty when none arrived
  void ClearRequests();

  // The bodies of the standard replies, for comparisons.
  static std::string LargeBody();
  static std::string PngBody();
  static std::string LargeHeaderValue();  // the value of the long header line

 private:
  static DWORD WINAPI AcceptThread(void* self);
  static DWORD WINAPI ConnectionThread(void* context);
  void Serve(uintptr_t connection);
  CannedReply ReplyFor(const std::string& target) const;

  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  std::map<std::string, CannedReply> replies_;
  std::vector<RecordedRequest> requests_;
  std::vector<uintptr_t> connections_;  // open client sockets
  std::vector<HANDLE> threads_;         // connection threads
  uintptr_t listener_;
  HANDLE acceptThread_ = nullptr;
  HANDLE stopEvent_ = nullptr;
  int port_ = 0;
  bool winsock_ = false;
};

}  // namespace corvala::harness
