// The engine sandbox: a scene that shows each part of the engine at work (physics, trails,
// triggers, sprite sorting and mirroring, the interface), started with --sandbox.
#pragma once

namespace linefall {

inline constexpr const char* kSandboxScene = "Sandbox";

// The sandbox's component types and button methods, for RegisterGameTypes.
void RegisterSandboxTypes();

}  // namespace linefall
