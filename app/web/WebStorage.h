// The browser's store medium: the whole store as one JSON document in the page's IndexedDB,
// read once before the game starts (web/page.js) and written through on every save.
#pragma once

#include <memory>

#include "platform/store/StoreMedium.h"

namespace linefall {

// A document that cannot be read is kept under another key (never deleted), an error line says
// so, and the store starts empty. Where the browser refuses IndexedDB (a private window, storage
// turned off), an error line says so and changes stay in memory; a write the browser refuses
// later (a full disk, a quota) is logged when it fails, and the next save tries again. One tab
// at a time writes (a Web Lock): a second tab says so, shows what is saved and saves nothing.
std::unique_ptr<lf::StoreMedium> OpenBrowserStorage();

}  // namespace linefall
