// Wires the game into the engine: what content may name, what the harness sees, and how a run
// starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"

namespace linefall {

// Component types, data assets and button methods the game's content may name.
void RegisterGameTypes();

// The long-lived services: made by the first scene, or first of all when a run starts elsewhere.
inline constexpr const char* kServicesTemplate = "Services";

// Loads the first scene, or `scene` after making the long-lived services as the first scene
// would. False (with an error line) when the scene cannot be loaded.
bool StartGame(lf::Engine& engine, const std::optional<std::string>& scene);
// The gameplay scene, after the services, handed level `index` (from 0).
bool StartLevel(lf::Engine& engine, int index);

std::vector<lf::DumpSection> DumpSections(lf::Engine& engine);
lf::AutomationHooks MakeAutomationHooks(lf::Engine& engine);

}  // namespace linefall
