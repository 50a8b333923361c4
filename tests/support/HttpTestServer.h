// A real HTTP/1.1 server for tests, on 127.0.0.1 and a port the system picks. It answers the
// routes the test sets, records every request it read, and stops promptly whatever its clients
// do. Every answer closes its connection, so no client reuses one across requests.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lf::test {

struct HttpTestRoute {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers{};
  std::string body{};
  int delayMs = 0;            // wait this long after reading the request before answering
  bool stall = false;         // read the request, then never answer
  bool contentLength = true;  // false: only closing the connection marks the body's end
  bool holdOpen = false;      // after the answer, keep the connection open until the client goes
  int trickleMs = 0;          // above 0: the body goes one byte at a time, this long apart
  bool held = false;          // answer only once Release() has been called
};

struct HttpTestRequest {
  std::string method;
  std::string path;  // the request target as sent, query included
  std::vector<std::pair<std::string, std::string>> headers{};

  // The value of the first header of that name (any case), empty when absent.
  std::string Header(std::string_view name) const;
};

class HttpTestServer {
 public:
  // Listening once constructed, on `port` where one is given (a server stopped and started
  // again on its address); throws std::runtime_error when it cannot.
  explicit HttpTestServer(std::uint16_t port = 0);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Routes match the path without its query; an unknown path gets a 404.
  void Route(std::string path, HttpTestRoute route);

  std::uint16_t Port() const { return port_; }
  std::string Url(std::string_view path) const;
  std::vector<HttpTestRequest> Requests() const;

  // Lets every held answer go, those waiting now and those still to come.
  void Release();

  // Drops every connection, answered or not, and joins every thread.
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  int stopRead_ = -1;  // readable once Stop() is called: every wait watches it
  int stopWrite_ = -1;
  int releaseRead_ = -1;  // readable once Release() is called
  int releaseWrite_ = -1;
  std::uint16_t port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::map<std::string, HttpTestRoute> routes_;  // guarded by mutex_
  std::vector<HttpTestRequest> requests_;        // guarded by mutex_
  std::vector<std::thread> connections_;         // guarded by mutex_
};

}  // namespace lf::test
