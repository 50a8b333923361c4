/*
 * Collects the active level buttons under the content transform on the first frame and starts a
 * two-part scale animation on each. After that it only reacts: the back key is polled every frame
 * and takes the same path as the back button, while the other buttons call their handlers
 * directly.
 */
#include "game/menus/LevelSelectionUIHandler.h"

#include "game/services/BackKey.h"
#include "game/services/MenuActions.h"
#include "game/services/StoreLink.h"
#include "platform/app/Application.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/tween/Tween.h"

namespace linefall {
namespace {

// Goes depth first, a parent before its children. An inactive object ends the walk for its whole
// branch, so handlers below it are neither listed nor animated.
void Collect(lf::Transform& t, std::vector<lf::Ref<LevelHandler>>& into) {
  if (!t.gameObject().ActiveSelf()) return;
  if (auto* handler = t.GetComponent<LevelHandler>()) into.emplace_back(handler);
  for (std::size_t i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i), into);
}

}  // namespace

void LevelSelectionUIHandler::Fields(lf::FieldVisitor& v) {
  v("content", content);
  v("scrollView", scrollView);
  v.State("levelHandlers", levelHandlers);
}

void LevelSelectionUIHandler::FirstFrame() {
  levelHandlers.clear();
  if (content) Collect(*content, levelHandlers);
  using lf::Tween;
  using lf::Vector3;
  for (const auto& handler : levelHandlers) {
    lf::Transform& button = handler->transform();
    // Starts from nothing; growing to 1.2 for 0.3 seconds and settling for 0.2 makes half a
    // second.
    Tween::Scale(button, Vector3::Zero(), 0);
    // The tween lives no longer than the button it scales.
    Tween::Scale(button, Vector3::One() * POP_OVERSHOOT, POP_GROW_TIME).OnComplete([&button] {
      Tween::Scale(button, Vector3::One(), POP_SETTLE_TIME);
    });
  }
}

void LevelSelectionUIHandler::EveryFrame() {
  if (ScreenBackPressed(world())) OnBackButtonClick();
}

void LevelSelectionUIHandler::OnBackButtonClick() {
  Load(world(), SceneName::Home);
  Click(world());
}

void LevelSelectionUIHandler::OnShopButtonClick() {
  Load(world(), SceneName::Shop);
  Click(world());
}

void LevelSelectionUIHandler::RatingButton() {
  Click(world());
  lf::Application::Current().OpenURL(StoreLink());
}

}  // namespace linefall
