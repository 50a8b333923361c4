/*
 * Enters the sandbox's components in the shared registry, along with the two methods its buttons
 * call.
 */
#include "app/sandbox/SandboxTypes.h"

#include "app/sandbox/SandboxControls.h"
#include "app/sandbox/SandboxDrawing.h"
#include "app/sandbox/TriggerCounter.h"
#include "platform/content/Registry.h"

namespace linefall {

void RegisterSandboxTypes() {
  lf::Registry& r = lf::Registry::Instance();
  r.Component<SandboxDrawing>();
  r.Component<SandboxControls>();
  // Methods are registered under these strings, so renaming one means changing whatever refers to
  // it.
  r.Method<SandboxControls>("Drop", &SandboxControls::Drop);
  r.Method<SandboxControls>("Clear", &SandboxControls::Clear);
  r.Component<TriggerCounter>();
}

}  // namespace linefall
