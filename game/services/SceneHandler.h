// The one service through which every scene change goes: by enumeration or by name, at the end
// of the frame or in the background with progress for whoever listens, remembering the scene
// that was left.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"

namespace linefall {

// Listeners for one value, added and removed by their owner.
template <class T>
class Multicast {
 public:
  void Add(const void* owner, std::function<void(T)> listener) {
    listeners_.emplace_back(owner, std::move(listener));
  }
  void Remove(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
  }
  void operator()(T value) const {
    auto listeners = listeners_;  // a listener may remove itself
    for (const auto& l : listeners) l.second(value);
  }
  bool Empty() const { return listeners_.empty(); }

 private:
  std::vector<std::pair<const void*, std::function<void(T)>>> listeners_;
};

// The progress of a background scene load, for whoever shows it.
struct SceneLoadProgress : Multicast<float> {};

class SceneHandler final : public lf::Behaviour {
  LF_COMPONENT(SceneHandler)

 public:
  // The world's listeners to background loads: they belong to the world, not to the handler, so
  // a listener may come before the handler is made and go after it.
  static SceneLoadProgress& ProgressStatus(lf::World& world) {
    return world.State<SceneLoadProgress>();
  }

  // Which scene the player was on (its engine name) when the last change of scene was asked for.
  std::optional<std::string> lastScene;

  void LoadScene(SceneName sceneName, bool isShowProgress = false);
  void LoadScene(const std::string& sceneName);
  lf::Routine LoadSceneAsync(SceneName sceneName);
  void LoadLastScene();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
};

}  // namespace linefall
