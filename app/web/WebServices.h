// What the browser brings to the game besides the screen, the sound and the store: its online
// state, new tabs for links, the Web Share API (or the clipboard) for sharing.
#pragma once

#include "platform/app/LinkOpener.h"
#include "platform/net/Connectivity.h"
#include "platform/sdk/Sharing.h"

namespace linefall {

// navigator.onLine, which the browser keeps up to date from its own online and offline events.
class BrowserConnectivity final : public lf::Connectivity {
 public:
  bool IsConnected() override;
};

// A new tab, with no way back to this page (noopener); http and https addresses only.
class NewTabLinkOpener final : public lf::LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

// The system's share sheet where the browser has the Web Share API, else the clipboard.
class BrowserSharing final : public lf::Sharing {
 public:
  bool SetClipboardText(const std::string& text) override;
};

}  // namespace linefall
