// HTTP in the browser: the page's fetch() carries the transfers, under the same limits as the
// desktop's client (http and https only, the total timeout, the size cap, checked as the body
// arrives). The browser follows redirects itself and refuses those to other schemes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/net/Http.h"

namespace linefall {

class FetchHttpClient final : public lf::HttpClient {
 public:
  FetchHttpClient() = default;
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void Get(std::string url, lf::HttpOptions options,
           std::function<void(lf::HttpResponse)> done) override;
  void Pump() override;

  // From the page, when request `id` has ended.
  static void Answered(std::uint32_t id, lf::HttpResponse response);

 private:
  struct Finished {
    std::function<void(lf::HttpResponse)> done;
    lf::HttpResponse response;
  };
  std::map<std::uint32_t, std::function<void(lf::HttpResponse)>> waiting_;
  std::vector<Finished> finished_;
};

}  // namespace linefall
