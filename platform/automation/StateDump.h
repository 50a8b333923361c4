// The state dump: one JSON object with the time, the scene, the screen, the store, every object
// with its components' state, and the log, plus the sections the game adds (statics, analytics,
// sounds).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf {

class Engine;
class GameObject;

struct DumpSection {
  std::string name;
  std::function<nlohmann::json()> build;
};

nlohmann::json StateDump(Engine& engine, const std::vector<DumpSection>& sections);
nlohmann::json DumpObject(const GameObject& object);

}  // namespace lf
