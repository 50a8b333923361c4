// Leak checking in the sanitizer build, the same for the game, its tools and its tests. The video
// driver keeps a few allocations for good once a picture has been read back, and unloads itself
// at exit, which leaves the leak checker with frames in no module. Holding the driver's modules
// loaded to the end keeps their names on those frames, and the suppressions of tests/leaks.supp,
// built in, let go of what they name and nothing of the game's own, so that a clean run exits 0
// with no LSAN_OPTIONS set. A build without the sanitizer has none of this.
#include "platform/app/BuildInfo.h"

#ifdef LINEFALL_ADDRESS_SANITIZER

#include <dlfcn.h>

#include <initializer_list>

#include "app/LeakSuppressions.h"

// The leak checker calls these by their reserved names.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() { return linefall::kLeakSuppressions; }
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

const bool kDriversKept = [] {
  for (const char* driver :
       {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
    dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

#endif
