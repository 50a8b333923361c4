// The video driver leaks a few allocations when a picture is read back, and unloads itself at
// exit, which leaves the leak checker with frames it cannot name. Holding Mesa's modules
// loaded for the whole test run keeps its name on those frames, so that tests/leaks.supp can
// suppress the driver's leaks by its library name and nothing of the game's own.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kept = [] {
  for (const char* driver :
       {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
    dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace
