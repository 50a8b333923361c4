/*
 * Moves the game's store between its in-memory map and the page's script, which does the IndexedDB
 * work. Load takes the text the page has already read, parses it and sorts each entry into a value
 * or a change for the next save. Write turns the whole map back into one JSON text under a single
 * key.
 */
#include "app/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

// The page's side is LinefallStore in page.js; texts come as copies this side frees.
EM_JS(char*, lf_web_store_take, (int failure), { return LinefallStore.take(failure); });
EM_JS(int, lf_web_store_open, (), { return LinefallStore.db ? 1 : 0; });
EM_JS(int, lf_web_store_put, (const char* key, const char* text),
      { return LinefallStore.put(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0; });

extern "C" {
// A write the browser refused after taking it (web/page.js calls this).
EMSCRIPTEN_KEEPALIVE void linefall_store_refused(const char* why) {
  lf::Log::Error(std::string("store: the browser refused to save the progress (") + why +
                 "); the next save tries again");
}
}

namespace linefall {
namespace {

constexpr const char* kKey = "values";
constexpr const char* kDamagedKey = "values.damaged";

// Passes 0 for the saved text and 1 for the reason the storage is not open. Null from the page and
// an empty text both come out as an empty string.
std::string Take(int which) {
  char* text = lf_web_store_take(which);
  if (!text) return {};
  std::string copy(text);
  std::free(text);
  return copy;
}

class BrowserStorage final : public lf::StoreMedium {
 public:
  void Load(Entries& values, Changes& changes) override {
    if (lf_web_store_open() == 0) {
      const std::string why = Take(1);
      lf::Log::Error("store: this browser keeps no progress (" +
                     (why.empty() ? std::string("no IndexedDB") : why) +
                     "); changes stay for this visit until it lets the game save");
      return;
    }
    const std::string text = Take(0);
    if (text.empty()) return;
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next test catches it along with valid JSON of another shape such as [1, 2].
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
      lf_web_store_put(kDamagedKey, text.c_str());
      lf::Log::Error(std::string("store: the saved progress cannot be read; it is kept as '") +
                     kDamagedKey + "' and the game starts anew");
      return;
    }
    for (const auto& [key, value] : document.items()) {
      if (value.is_string()) {
        values[key] = value.get<std::string>();
      } else if (value.is_number_integer() &&
                 value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                 value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        // Only whole numbers that fit 32 bits get here; 3000000000 or 1.5 takes the branch below.
        values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
      } else {
        changes[key] = false;  // not a value a store holds: the next save drops it
        lf::Log::Error("store: the saved value '" + key + "' is neither text nor a number");
      }
    }
  }

  // The page opens the storage again while it is refused, and says when it is back.
  bool Writable() const override { return lf_web_store_open() != 0; }

  // Ignores the change list: the document is rebuilt from values each time, so a key absent from
  // them drops out.
  bool Write(const Entries& values, const Changes&, bool, std::string& error) override {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
      std::visit([&, &k = key](const auto& v) { document[k] = v; }, value);
    }
    // The default handler throws on invalid UTF-8; replace writes U+FFFD instead, so one broken
    // text cannot stop the whole save.
    const std::string text =
        document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (lf_web_store_put(kKey, text.c_str()) != 0) return true;
    error = "the browser's storage did not take the write";
    return false;
  }

  std::filesystem::path Location() const override { return "IndexedDB linefall/store"; }
};

}  // namespace

std::unique_ptr<lf::StoreMedium> OpenBrowserStorage() { return std::make_unique<BrowserStorage>(); }

}  // namespace linefall
