#include "app/web/WebServices.h"

#include <emscripten.h>

#include "platform/log/Log.h"
#include "platform/net/Http.h"

// The page's side is LinefallWeb in page.js.
EM_JS(int, lf_web_online, (), { return LinefallWeb.online() ? 1 : 0; });
EM_JS(void, lf_web_open_tab, (const char* url), { LinefallWeb.openTab(UTF8ToString(url)); });
EM_JS(int, lf_web_share, (const char* text),
      { return LinefallWeb.share(UTF8ToString(text)) ? 1 : 0; });

namespace linefall {

bool BrowserConnectivity::IsConnected() { return lf_web_online() != 0; }

bool NewTabLinkOpener::Open(const std::string& url) {
  if (std::string refusal = lf::HttpRefusal(url); !refusal.empty()) {
    lf::Log::Error("Refused to open '" + url + "': " + refusal);
    return false;
  }
  // window.open answers null with noopener whether or not the tab opened: nothing to check.
  lf_web_open_tab(url.c_str());
  return true;
}

bool BrowserSharing::SetClipboardText(const std::string& text) {
  return lf_web_share(text.c_str()) != 0;
}

}  // namespace linefall
