// The game's own page on the store: the store's app-details address with the application's
// identifier (both settings).
#pragma once

#include <string>

namespace linefall {

std::string StoreLink();

}  // namespace linefall
