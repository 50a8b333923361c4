// What every HTTP client of the engine holds to, whatever carries its transfers.
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lf {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
           return p == std::tolower(static_cast<unsigned char>(c));
         });
}

}  // namespace

std::string HttpRefusal(const std::string& url) {
  if (url.empty()) return "empty URL";
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    return "not an http:// or https:// URL";
  }
  return {};
}

std::string HttpSizeError(std::size_t maxBytes) {
  return "response larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace lf
