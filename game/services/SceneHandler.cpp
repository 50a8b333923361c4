/*
 * Changes scenes and remembers the one being left, so that LoadLastScene can return to it. Both
 * LoadScene forms record the active scene before asking for the new one.
 */
#include "game/services/SceneHandler.h"

#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/KeptInstance.h"
#include "platform/scene/SceneManager.h"

namespace linefall {

void SceneHandler::OnCreate() { lf::ClaimService(*this); }

void SceneHandler::Fields(lf::FieldVisitor& v) { v.State("lastScene", lastScene); }

void SceneHandler::LoadScene(SceneName sceneName, bool isShowProgress) {
  auto& scenes = lf::SceneManager::Current();
  lastScene = scenes.ActiveName();
  if (isShowProgress) {
    StartRoutine(LoadSceneAsync(sceneName));
  } else {
    // The enumerator's value is used as the scene's index, so the two orders have to agree.
    scenes.Load(static_cast<int>(sceneName));
  }
}

void SceneHandler::LoadScene(const std::string& sceneName) {
  auto& scenes = lf::SceneManager::Current();
  lastScene = scenes.ActiveName();
  scenes.Load(sceneName);
}

lf::Routine SceneHandler::LoadSceneAsync(SceneName sceneName) {
  auto& scenes = lf::SceneManager::Current();
  auto load = scenes.LoadAsync(static_cast<int>(sceneName));
  for (;;) {
    if (load->IsDone()) {
      lastScene = scenes.ActiveName();
      co_return;
    }
    ProgressStatus(world())(lf::Clamp01(load->Progress()));
    co_await lf::NextFrame();
  }
}

void SceneHandler::LoadLastScene() {
  if (!lastScene) {
    lf::Log::Error("There is no last scene to go back to");
    return;
  }
  // The copy is needed because LoadScene overwrites lastScene while still using its reference
  // parameter. Going back from B to A leaves B as the last scene, so a second call returns to B.
  LoadScene(std::string(*lastScene));
}

}  // namespace linefall
