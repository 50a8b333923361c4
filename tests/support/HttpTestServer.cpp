/*
 * Serves scripted HTTP answers over loopback sockets, with one thread accepting and one more for
 * each connection. A connection's thread reads the request head, looks up and copies its route,
 * records the request, then answers with the delays and holds the route asks for. Blocking waits
 * go through one poll helper that also watches a stop pipe, which is how shutdown can end a thread
 * at any point. Routes, requests and the list of threads share one mutex, which is not held while
 * a connection waits or sends.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace lf::test {
namespace {

constexpr std::size_t kMaxRequestHead = 64 * 1024;

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

enum class Wait { kReady, kStopped, kTimedOut };

// Waits for `events` on fd (none when fd < 0) or for the stop signal; a timeout < 0 is none.
Wait WaitFor(int fd, short events, int stopFd, int timeoutMs) {
  // poll skips a negative descriptor, so passing -1 with a timeout makes this a sleep that a stop
  // can cut short.
  pollfd fds[2] = {{stopFd, POLLIN, 0}, {fd, events, 0}};
  for (;;) {
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    // The stop signal is tested first and wins over a ready fd; a failed poll also counts as a
    // stop.
    if (ready < 0 || fds[0].revents != 0) return Wait::kStopped;
    return ready == 0 ? Wait::kTimedOut : Wait::kReady;
  }
}

// Reads errno, so it must be called straight after the failing call.
bool Retry() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

std::optional<std::string> ReadHead(int fd, int stopFd) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    // Tested before each read, so a head can pass the limit by up to one buffer: at exactly 65536
    // bytes another 4096 may still be added.
    if (head.size() > kMaxRequestHead) return std::nullopt;
    if (WaitFor(fd, POLLIN, stopFd, -1) != Wait::kReady) return std::nullopt;
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && !Retry())) return std::nullopt;
    if (got > 0) head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

std::optional<HttpTestRequest> Parse(const std::string& head) {
  HttpTestRequest request;
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const std::size_t space1 = first.find(' ');
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the six characters "/a?b=1". With
  // no first space, the sum wraps to 0 and this search fails as well.
  const std::size_t space2 = first.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return std::nullopt;
  request.method = first.substr(0, space1);
  request.path = first.substr(space1 + 1, space2 - space1 - 1);
  for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
    lineEnd = head.find("\r\n", start);
    // An empty line ends the headers; whatever was read after it is ignored.
    if (lineEnd == start || lineEnd == std::string::npos) break;
    const std::string line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon), valueStart == std::string::npos
                                                            ? std::string()
                                                            : line.substr(valueStart));
  }
  return request;
}

// Sends without blocking on a client that stopped reading, so Stop() can always end it.
bool SendAll(int fd, std::string_view data, int stopFd) {
  while (!data.empty()) {
    if (WaitFor(fd, POLLOUT, stopFd, -1) != Wait::kReady) return false;
    // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
    // would end the test process. A send may take only part of the data, hence the loop.
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && !Retry()) return false;
    if (sent > 0) data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Until the client closes (whatever it still sends is dropped) or the server stops.
void WaitForClientToLeave(int fd, int stopFd) {
  char buffer[4096];
  while (WaitFor(fd, POLLIN, stopFd, -1) == Wait::kReady) {
    // Reading also empties the socket; unread bytes would make the next wait return at once.
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && !Retry())) return;
  }
}

std::string Head(const HttpTestRoute& route) {
  std::string text = "HTTP/1.1 " + std::to_string(route.status) + " Test\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : route.headers) {
    text += name + ": " + value + "\r\n";
    hasLength = hasLength || EqualNoCase(name, "Content-Length");
  }
  // A length among the route's own headers is sent as given, even a wrong one, and no second is
  // added.
  if (route.contentLength && !hasLength) {
    text += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
  }
  return text + "Connection: close\r\n\r\n";
}

// With trickleMs at 50, the body "abc" follows the head at about 50, 100 and 150 ms. Timing out is
// the normal end of each of those waits.
bool SendAnswer(int fd, const HttpTestRoute& route, int stopFd) {
  if (route.trickleMs <= 0) return SendAll(fd, Head(route) + route.body, stopFd);
  if (!SendAll(fd, Head(route), stopFd)) return false;
  for (char byte : route.body) {
    if (WaitFor(-1, 0, stopFd, route.trickleMs) == Wait::kStopped) return false;
    if (!SendAll(fd, std::string_view(&byte, 1), stopFd)) return false;
  }
  return true;
}

}  // namespace

std::string HttpTestRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualNoCase(key, name)) return value;
  }
  return {};
}

HttpTestServer::HttpTestServer(std::uint16_t port) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("HttpTestServer: pipe failed");
  stopRead_ = pipeFds[0];
  stopWrite_ = pipeFds[1];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    // No destructor runs when a constructor throws, so what is already open is closed here.
    Stop();
    throw std::runtime_error("HttpTestServer: pipe failed");
  }
  releaseRead_ = pipeFds[0];
  releaseWrite_ = pipeFds[1];

  // Non-blocking, because a connection can vanish between poll and accept, and a blocking accept
  // would then not see the stop signal.
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  // The address of a server just stopped is taken again at once, its closed connections aside.
  const int reuse = 1;
  if (listenFd_ >= 0) setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  // Port 0 lets the system choose; getsockname writes the chosen port back into address.
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listenFd_, 64) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Copied before Stop(), whose own system calls may change errno.
    const std::string reason = std::strerror(errno);
    Stop();
    throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1: " + reason);
  }
  port_ = ntohs(address.sin_port);
  // Started last, since the loop uses the descriptors set above.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() { Stop(); }

void HttpTestServer::Route(std::string path, HttpTestRoute route) {
  std::lock_guard lock(mutex_);
  routes_[std::move(path)] = std::move(route);
}

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpTestServer::Release() {
  // Never read either, so every held answer that comes later goes at once too.
  [[maybe_unused]] const ssize_t written = write(releaseWrite_, "x", 1);
}

void HttpTestServer::Stop() {
  if (stopWrite_ >= 0) {
    // Never read, so the pipe stays readable and wakes every wait at once.
    [[maybe_unused]] const ssize_t written = write(stopWrite_, "x", 1);
  }
  // Joined first, so that no connection is added after the list is taken below.
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined without it: a connection thread may itself need the
    // mutex to finish.
    connections.swap(connections_);
  }
  for (auto& connection : connections) connection.join();
  // Closed only after every thread has ended, as they still poll these. The -1 makes a second
  // Stop() harmless.
  for (int* fd : {&listenFd_, &stopRead_, &stopWrite_, &releaseRead_, &releaseWrite_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void HttpTestServer::AcceptLoop() {
  while (WaitFor(listenFd_, POLLIN, stopRead_, -1) == Wait::kReady) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The thread owns fd and closes it however Serve returns. Having its own thread, a stalled
    // answer doesn't hold up other clients.
    connections_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
    });
  }
}

void HttpTestServer::Serve(int fd) {
  const std::optional<std::string> head = ReadHead(fd, stopRead_);
  if (!head) return;
  std::optional<HttpTestRequest> request = Parse(*head);
  if (!request) {
    HttpTestRoute bad;
    bad.status = 400;
    SendAnswer(fd, bad, stopRead_);
    return;
  }
  HttpTestRoute route;
  {
    std::lock_guard lock(mutex_);
    // "/a?x=1" looks up "/a"; without a '?' the whole path is used.
    const auto found = routes_.find(request->path.substr(0, request->path.find('?')));
    if (found != routes_.end()) {
      // A copy, so the test can replace the route while this answer is still going out.
      route = found->second;
    } else {
      route.status = 404;
      route.body = "not found";
    }
    // Recorded before any stall, hold or delay, so a test can see a request whose answer is still
    // pending. Malformed requests are not recorded.
    requests_.push_back(std::move(*request));
  }
  if (route.stall) return WaitForClientToLeave(fd, stopRead_);
  if (route.held && WaitFor(releaseRead_, POLLIN, stopRead_, -1) != Wait::kReady) return;
  // Comes after the hold, so the delay of a held answer counts from its release.
  if (route.delayMs > 0 && WaitFor(-1, 0, stopRead_, route.delayMs) == Wait::kStopped) return;
  if (!SendAnswer(fd, route, stopRead_)) return;
  // Closing at once could reset the connection before the client has read the answer.
  if (!route.holdOpen) shutdown(fd, SHUT_WR);
  WaitForClientToLeave(fd, stopRead_);
}

}  // namespace lf::test
