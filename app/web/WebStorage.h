// The browser's store medium: the whole store as one JSON document in the page's IndexedDB,
// read once before the game starts (web/page.js) and written through on every save.
#pragma once

#include <memory>

#include "platform/store/StoreMedium.h"

namespace linefall {

// A document that cannot be read is kept under another key (never deleted), an error line says
// so, and the store starts empty. Where the browser refuses IndexedDB (a private window, storage
// turned off), an error line and the page say so and changes stay in memory until the page
// reaches the storage again; a write the browser refuses later (a full disk, a quota) is logged
// and shown when it fails, and the page writes the latest progress again until it is taken. The
// game runs only in the one tab that holds the store's Web Lock (web/page.js).
std::unique_ptr<lf::StoreMedium> OpenBrowserStorage();

}  // namespace linefall
