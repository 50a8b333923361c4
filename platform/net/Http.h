// The engine's network: HTTP GET of small documents without ever blocking a frame. Transfers run
// off the main thread; their results come back on the main thread, from Pump().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/task/Executor.h"

namespace lf {

struct HttpOptions {
  // A timeout of zero or less is taken as 1 ms: it never means "wait for ever".
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  // Body bytes; a response announcing or delivering more is abandoned at once.
  std::size_t maxBytes = std::size_t{256} * 1024;
  bool verifyTls = true;
};

struct HttpResponse {
  // True only for a completed transfer with a 2xx status.
  bool ok = false;
  // The last HTTP status received, 0 when no response arrived.
  long status = 0;
  // The complete body of a completed transfer (also for a non-2xx status); empty otherwise.
  std::string body;
  // A short text for the log when !ok.
  std::string error;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Returns at once. `done` is always called exactly once, from a later Pump(), never from
  // inside Get, unless the client is destroyed first.
  virtual void Get(std::string url, HttpOptions options,
                   std::function<void(HttpResponse)> done) = 0;

  // Called once per frame on the main thread: runs the callbacks of the requests that finished
  // since the last call, in the order they finished.
  virtual void Pump() = 0;

  // Waits up to `limit` for every request asked for so far to have an answer (which the next
  // Pump delivers). A headless run does this once a frame, so that a request's answer arrives
  // in the same frame whatever the network's latency, and the run can be repeated.
  virtual void WaitForAnswers(std::chrono::milliseconds /*limit*/) {}
};

// Why `url` is not fetched (empty when it may be): only http:// and https:// are spoken.
std::string HttpRefusal(const std::string& url);
// The error of an answer over `maxBytes`.
std::string HttpSizeError(std::size_t maxBytes);

// Over libcurl: one long-lived worker drives every transfer through a curl multi handle; on an
// executor without threads, Pump and WaitForAnswers drive them instead. Only http and https are
// spoken, also across redirects (3 at most).
class CurlHttpClient final : public HttpClient {
 public:
  // `executor`: see Executor::Choose.
  explicit CurlHttpClient(Executor* executor = nullptr);
  // Abandons the transfers in flight and the results not yet pumped; no callback runs.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(std::string url, HttpOptions options, std::function<void(HttpResponse)> done) override;
  void Pump() override;
  void WaitForAnswers(std::chrono::milliseconds limit) override;

 private:
  struct Impl;
  std::unique_ptr<Executor> ownExecutor_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
