#include "app/web/FetchHttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

// The transfer runs in the page (LinefallWeb.fetch in page.js); its answer comes back through
// linefall_fetch_done, with body and error as copies this side frees.
EM_JS(void, lf_web_fetch, (unsigned id, const char* url, int timeoutMs, int maxBytes),
      { LinefallWeb.fetch(id, UTF8ToString(url), timeoutMs, maxBytes); });

namespace linefall {
namespace {

std::uint32_t g_nextId = 1;
// Which client waits for which request: a client gone before its answer takes none.
std::map<std::uint32_t, FetchHttpClient*>& Owners() {
  static std::map<std::uint32_t, FetchHttpClient*> owners;
  return owners;
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
  for (const auto& [id, done] : waiting_) Owners().erase(id);
}

void FetchHttpClient::Get(std::string url, lf::HttpOptions options,
                          std::function<void(lf::HttpResponse)> done) {
  if (std::string refusal = lf::HttpRefusal(url); !refusal.empty()) {
    lf::HttpResponse response;
    response.error = refusal;
    finished_.push_back({std::move(done), std::move(response)});
    return;
  }
  const std::uint32_t id = g_nextId++;
  waiting_[id] = std::move(done);
  Owners()[id] = this;
  // Fetch has no connect phase of its own to time: the total timeout bounds the whole transfer.
  const long timeout = std::max(1L, options.totalTimeoutMs);
  lf_web_fetch(id, url.c_str(), static_cast<int>(std::min(timeout, 24L * 3600 * 1000)),
               static_cast<int>(std::min<std::size_t>(options.maxBytes, 1U << 30)));
}

void FetchHttpClient::Answered(std::uint32_t id, lf::HttpResponse response) {
  auto owner = Owners().find(id);
  if (owner == Owners().end()) return;
  FetchHttpClient& client = *owner->second;
  Owners().erase(owner);
  auto waiting = client.waiting_.find(id);
  client.finished_.push_back({std::move(waiting->second), std::move(response)});
  client.waiting_.erase(waiting);
}

void FetchHttpClient::Pump() {
  std::vector<Finished> ready;
  ready.swap(finished_);
  for (Finished& f : ready) f.done(std::move(f.response));
}

}  // namespace linefall

extern "C" EMSCRIPTEN_KEEPALIVE void linefall_fetch_done(unsigned id, int status, int ok,
                                                         char* body, char* error) {
  lf::HttpResponse response;
  response.status = status;
  response.ok = ok != 0;
  response.body = body;
  response.error = error;
  std::free(body);
  std::free(error);
  linefall::FetchHttpClient::Answered(id, std::move(response));
}
