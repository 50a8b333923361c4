// Scenes: the build's list of scenes (their indices), loading a scene by index or name at the
// end of the frame, and loading one in the background with its progress.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class AssetDatabase;
class Clock;
class SceneAsset;
class World;

// A background load: its progress runs from 0 to 1 and it is done once the scene is active.
class AsyncLoad {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0;
  bool prepared_ = false;
  bool done_ = false;
};

class SceneManager {
 public:
  SceneManager(World& world, AssetDatabase& assets, Clock& clock);

  // The scene names in build order; a scene's index is its position here.
  void SetSceneList(std::vector<std::string> names);
  const std::vector<std::string>& SceneList() const { return names_; }
  int IndexOf(std::string_view name) const;

  // Requests that take effect at the end of the frame; false (with an error line) for a scene
  // that is not in the list. The last request of a frame wins.
  bool Load(int index);
  bool Load(std::string_view name);
  std::shared_ptr<const AsyncLoad> LoadAsync(int index);

  // The active scene: the one loaded last (empty before the first load).
  const std::string& ActiveName() const { return activeName_; }
  int ActiveIndex() const { return activeIndex_; }
  bool LoadPending() const { return pending_ >= 0; }

  // End of the frame: advances background loads and replaces the scene if one was asked for.
  void EndOfFrame();
  // Replaces the scene now (start-up).
  bool LoadNow(int index);

  static SceneManager& Current();
  static void SetCurrent(SceneManager* manager);

 private:
  const SceneAsset* Prepare(int index);

  World& world_;
  AssetDatabase& assets_;
  Clock& clock_;
  std::vector<std::string> names_;
  std::string activeName_;
  int activeIndex_ = -1;
  int pending_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
};

}  // namespace lf
