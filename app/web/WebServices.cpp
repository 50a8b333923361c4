#include "app/web/WebServices.h"

#include <emscripten.h>

#include "platform/log/Log.h"
#include "platform/net/Http.h"

// NOLINTBEGIN: the page's side, in JavaScript.
EM_JS(int, lf_web_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(int, lf_web_open_tab, (const char* address), {
  const opened = window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
  return opened == = null ? 0 : 1;
});
EM_JS(int, lf_web_share, (const char* message), {
  const text = UTF8ToString(message);
  if (navigator.share) {
    navigator.share({text}).catch(() = > {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(() = > {});
    return 1;
  }
  return 0;
});
// NOLINTEND

namespace linefall {

bool BrowserConnectivity::IsConnected() { return lf_web_online() != 0; }

bool NewTabLinkOpener::Open(const std::string& url) {
  if (std::string refusal = lf::HttpRefusal(url); !refusal.empty()) {
    lf::Log::Error("Refused to open '" + url + "': " + refusal);
    return false;
  }
  // window.open answers null with noopener too; only an exception would mean a refusal.
  lf_web_open_tab(url.c_str());
  return true;
}

bool BrowserSharing::SetClipboardText(const std::string& text) {
  return lf_web_share(text.c_str()) != 0;
}

}  // namespace linefall
