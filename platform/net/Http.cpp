#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/BuildInfo.h"
#include "platform/app/StopRequest.h"

namespace lf {
namespace {

constexpr long kMaxRedirects = 3;
constexpr const char* kAllowedProtocols = "http,https";
// How long the worker sleeps with nothing to do; curl shortens it to its own timers, and Get and
// the destructor wake it at once.
constexpr int kIdleWaitMs = 1000;

bool CurlReady() {
  // curl_global_init is not safe to race with itself or with other curl calls.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct Request {
  std::string url;
  HttpOptions options;
  std::function<void(HttpResponse)> done;
};

struct Finished {
  std::function<void(HttpResponse)> done;
  HttpResponse response;
};

// A transfer in flight; lives on the worker thread only.
struct Transfer {
  CURL* easy = nullptr;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
  std::function<void(HttpResponse)> done;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > transfer.maxBytes - transfer.body.size()) {
    transfer.tooLarge = true;
    return 0;  // curl aborts the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

HttpResponse ResponseOf(Transfer& transfer, CURLcode code) {
  HttpResponse response;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
  if (code == CURLE_OK) {
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
    response.body = std::move(transfer.body);
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = HttpSizeError(transfer.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.error = "timed out";
  } else {
    response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
  }
  return response;
}

}  // namespace

struct CurlHttpClient::Impl {
  CURLM* multi = nullptr;
  std::string userAgent = std::string(build::kProductName) + "/" + build::kVersion;

  std::mutex mutex;
  std::condition_variable answered;
  std::vector<Request> pending;    // guarded by mutex
  std::vector<Finished> finished;  // guarded by mutex
  std::size_t unanswered = 0;      // guarded by mutex: asked for, not yet in `finished`
  bool stopping = false;           // guarded by mutex

  std::vector<std::unique_ptr<Transfer>> active;  // the worker only
  bool threaded = true;
  std::future<void> workerEnded;

  void Run();
  // Starts what was asked for, moves the transfers on and collects those that ended, then waits
  // up to `waitMs` for the network.
  void Step(int waitMs);
  void Start(Request request);
  void Collect();
  void Finish(std::function<void(HttpResponse)> done, HttpResponse response) {
    {
      std::lock_guard lock(mutex);
      finished.push_back({std::move(done), std::move(response)});
      if (unanswered > 0) --unanswered;
    }
    answered.notify_all();
  }
};

CurlHttpClient::CurlHttpClient(Executor* executor) : impl_(std::make_unique<Impl>()) {
  if (!CurlReady()) return;
  impl_->multi = curl_multi_init();
  if (!impl_->multi) return;
  Executor& runner = Executor::Choose(executor, ownExecutor_);
  impl_->threaded = runner.Threaded();
  if (impl_->threaded) {
    impl_->workerEnded = runner.Async<void>([impl = impl_.get()] { impl->Run(); });
  }
}

CurlHttpClient::~CurlHttpClient() {
  if (!impl_->multi) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  curl_multi_wakeup(impl_->multi);
  if (impl_->workerEnded.valid()) impl_->workerEnded.wait();
  for (auto& transfer : impl_->active) curl_multi_remove_handle(impl_->multi, transfer->easy);
  impl_->active.clear();
  curl_multi_cleanup(impl_->multi);
}

void CurlHttpClient::Get(std::string url, HttpOptions options,
                         std::function<void(HttpResponse)> done) {
  assert(done);
  std::string refusal = HttpRefusal(url);
  if (refusal.empty() && !impl_->multi) refusal = "HTTP client failed to start";
  {
    std::lock_guard lock(impl_->mutex);
    ++impl_->unanswered;
  }
  if (!refusal.empty()) {
    impl_->Finish(std::move(done), HttpResponse{false, 0, {}, std::move(refusal)});
    return;
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->pending.push_back({std::move(url), options, std::move(done)});
  }
  curl_multi_wakeup(impl_->multi);
}

void CurlHttpClient::Pump() {
  if (impl_->multi && !impl_->threaded) impl_->Step(0);
  std::vector<Finished> ready;
  {
    std::lock_guard lock(impl_->mutex);
    ready.swap(impl_->finished);
  }
  // Unlocked, so that a callback may start the next request.
  for (auto& item : ready) item.done(std::move(item.response));
}

// A run asked to stop waits no longer: it ends without the answers.
void CurlHttpClient::WaitForAnswers(std::chrono::milliseconds limit) {
  constexpr std::chrono::milliseconds kSlice{50};
  const auto end = std::chrono::steady_clock::now() + limit;
  if (impl_->multi && !impl_->threaded) {
    for (;;) {
      {
        std::lock_guard lock(impl_->mutex);
        if (impl_->unanswered == 0 || StopRequested()) return;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      impl_->Step(static_cast<int>(std::min<long long>(left.count(), kSlice.count())));
    }
  }
  std::unique_lock lock(impl_->mutex);
  while (!impl_->answered.wait_for(lock, kSlice, [this] { return impl_->unanswered == 0; })) {
    if (StopRequested() || std::chrono::steady_clock::now() >= end) return;
  }
}

void CurlHttpClient::Impl::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
    }
    Step(kIdleWaitMs);
  }
}

void CurlHttpClient::Impl::Step(int waitMs) {
  std::vector<Request> incoming;
  {
    std::lock_guard lock(mutex);
    incoming.swap(pending);
  }
  for (auto& request : incoming) Start(std::move(request));
  int running = 0;
  curl_multi_perform(multi, &running);
  Collect();
  if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
}

void CurlHttpClient::Impl::Start(Request request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    Finish(std::move(request.done), HttpResponse{false, 0, {}, "out of memory"});
    return;
  }
  transfer->maxBytes = request.options.maxBytes;
  transfer->done = std::move(request.done);

  CURL* easy = transfer->easy;
  const HttpOptions& options = request.options;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());  // curl keeps a copy
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L);
  // curl reads 0 as "no limit".
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
  // Refuses an announced Content-Length over the cap before any of the body is read; OnBody
  // enforces it for bodies of unannounced length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Lets the destructor abandon a transfer whose name lookup is still running instead of
  // waiting for the resolver thread.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());

  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    Finish(std::move(transfer->done), HttpResponse{false, 0, {}, "could not start the transfer"});
    return;
  }
  active.push_back(std::move(transfer));
}

void CurlHttpClient::Impl::Collect() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;  // message is invalid once the handle is removed
    auto found = std::find_if(active.begin(), active.end(),
                              [easy](const auto& transfer) { return transfer->easy == easy; });
    assert(found != active.end());
    HttpResponse response = ResponseOf(**found, code);
    curl_multi_remove_handle(multi, easy);
    Finish(std::move((*found)->done), std::move(response));
    active.erase(found);
  }
}

}  // namespace lf
