/*
 * Places four bars around the board from its current view. BoardScaler finds this object as a
 * world service and calls Set_Border again when the screen's size or orientation changes.
 */
#include "game/level_objects/BorderManager.h"

#include "game/level_objects/BoardScaler.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/render/Screen.h"

namespace linefall {

void BorderManager::Fields(lf::FieldVisitor& v) {
  v("mainCamera", mainCamera);
  v("left", left);
  v("right", right);
  v("up", up);
  v("down", down);
  v.State("borderpos", borderpos);
}

void BorderManager::OnCreate() {
  world().Provide(*this);
  // A camera set in the editor is kept.
  if (!mainCamera) mainCamera = lf::Camera::Main();
}

void BorderManager::Set_Border() {
  BoardView view = CurrentView(world(), mainCamera.get());
  const float S = view.S;
  // Half the board's width: S = 8 at 1080 by 1920 gives 4.5.
  const float W = S / (view.h / view.w);
  borderpos = S;
  // Each bar is centred kOutside beyond its edge of the board.
  left->Position({-kOutside - W, 0, 0});
  right->Position({W + kOutside, 0, 0});
  up->Position({0, S + kOutside, 0});
  down->Position({0, -kOutside - S, 0});
  left->LocalScale({0.5f, 2 * S + kOutside, 1});
  right->LocalScale({0.5f, 2 * S + kOutside, 1});
  up->LocalScale({2 * W + kOutside, 0.5f, 1});
  down->LocalScale({2 * W + kOutside, 0.5f, 1});
}

}  // namespace linefall
