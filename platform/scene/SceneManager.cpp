/*
 * Switches the world between scenes named in a list. Load only records an index in pending_, and
 * EndOfFrame later hands it to LoadNow, so a request does not destroy the scene under its caller.
 * Background loads queue in async_ and feed the same pending_ slot.
 */
#include "platform/scene/SceneManager.h"

#include <cassert>
#include <utility>

#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace lf {
namespace {
// One per thread, not owned: a thread that never called SetCurrent has none.
thread_local SceneManager* currentSceneManager = nullptr;
}

SceneManager::SceneManager(World& world, AssetDatabase& assets, Clock& clock)
    : world_(world), assets_(assets), clock_(clock) {}

SceneManager& SceneManager::Current() {
  assert(currentSceneManager && "no scene manager: the engine is not running");
  return *currentSceneManager;
}

void SceneManager::SetCurrent(SceneManager* manager) { currentSceneManager = manager; }

// Requests already waiting hold indices, not names, so they resolve against the new list.
void SceneManager::SetSceneList(std::vector<std::string> names) { names_ = std::move(names); }

int SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool SceneManager::Load(int index) {
  if (index < 0 || index >= static_cast<int>(names_.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the scene list");
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::Load(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the scene list");
    return false;
  }
  return Load(index);
}

std::shared_ptr<const AsyncLoad> SceneManager::LoadAsync(int index) {
  auto load = std::make_shared<AsyncLoad>();
  load->index_ = index;
  if (index < 0 || index >= static_cast<int>(names_.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the scene list");
    load->done_ = true;
    load->progress_ = 1;
    return load;
  }
  async_.push_back(load);
  return load;
}

const SceneAsset* SceneManager::Prepare(int index) {
  std::string error;
  const SceneAsset* scene = assets_.Get<SceneAsset>(names_[index], &error);
  if (!scene) Log::Error("Scene '" + names_[index] + "' cannot be loaded: " + error);
  return scene;
}

bool SceneManager::LoadNow(int index) {
  const SceneAsset* scene = Prepare(index);
  if (!scene) return false;
  // Only after Prepare has succeeded, so a scene that fails to load leaves the old one standing.
  world_.DestroyScene();
  activeIndex_ = index;
  activeName_ = names_[index];
  clock_.SceneLoaded();
  world_.InstantiateAll(scene->prototype.Roots());
  return true;
}

void SceneManager::EndOfFrame() {
  // A background load prepares its scene in one frame and activates it at the end of the next,
  // as an immediate load would.
  for (auto& load : async_) {
    if (!load->prepared_) {
      load->prepared_ = true;
      load->progress_ = Prepare(load->index_) ? 0.9f : 1.0f;
    } else if (pending_ < 0) {
      pending_ = load->index_;
      load->done_ = true;
    }
  }
  std::erase_if(async_, [](const auto& l) { return l->done_; });

  if (pending_ < 0) return;
  // Cleared before loading, so a request made during LoadNow survives to the next frame's end.
  int index = std::exchange(pending_, -1);
  LoadNow(index);
}

}  // namespace lf
