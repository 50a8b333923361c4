// The component types, data types and button methods of this folder, by the names content uses.
#pragma once

#include "platform/content/Registry.h"

namespace linefall {

void RegisterAudioTypes(lf::Registry& r);

}  // namespace linefall
