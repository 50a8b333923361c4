/*
 * Builds the four rows of line sprites that frame the board, sized from the current camera view.
 * SetBorder moves the four holders to the edges and fills each through BuildRow. Refit destroys
 * the holders' tiles and then runs SetBorder again. SetBorder itself only adds tiles, so a second
 * call without that clearing would stack another set.
 */
#include "game/level_objects/Setborder.h"

#include "game/level_objects/BoardScaler.h"
#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace linefall {

void Setborder::Fields(lf::FieldVisitor& v) {
  v("left", left);
  v("right", right);
  v("up", up);
  v("down", down);
  v.State("borderpos", borderpos);
}

void Setborder::SetBorder() {
  BoardView view = CurrentView(world(), lf::Camera::Main());
  const float S = view.S;
  borderpos = S;
  // S is half the board's height, and dividing by h / w turns it into half the width: S = 5 with h
  // = 2 and w = 1 puts the walls at x = -2.5 and 2.5.
  const float wallX = S / (view.h / view.w);
  left->Position({-wallX, 0, 0});
  right->Position({wallX, 0, 0});
  up->Position({0, S, 0});
  down->Position({0, -S, 0});
  // Tile offsets are local to the holder, so another scale here would stretch both the spacing and
  // the tiles.
  for (auto* holder : {&left, &right, &up, &down}) (*holder)->LocalScale({1, 1, 1});

  const float W = S * view.w / view.h;
  // The background is looked up once for all four rows. Without one the sprite is null, which
  // BuildRow logs before skipping the row.
  auto line = [background = ChosenBackground(world())](bool horizontal) -> const lf::Sprite* {
    if (!background) return nullptr;
    return horizontal ? background->horizontalLine : background->verticalLine;
  };
  BuildRow(*left, line(false), true, S, -S, true, false, 0);
  BuildRow(*right, line(false), true, S, -S, false, false, 0);
  BuildRow(*up, line(true), false, -W, W, false, true, 1);
  BuildRow(*down, line(true), false, -W, W, false, false, 1);
}

void Setborder::Refit() {
  lf::World& world = *gameObject().world();
  for (auto* holder : {&left, &right, &up, &down}) {
    for (std::size_t i = 0; i < (*holder)->ChildCount(); ++i) {
      world.Destroy((*holder)->GetChild(i).gameObject());
    }
  }
  SetBorder();
}

void Setborder::BuildRow(lf::Transform& holder, const lf::Sprite* sprite, bool alongY, float start,
                         float end, bool flipX, bool flipY, int order) {
  if (!sprite) {
    lf::Log::Error("The level frame has no line sprite for '" + holder.gameObject().Name() +
                   "': no background is chosen");
    return;
  }
  const float d = alongY ? sprite->Size().y : sprite->Size().x;
  // A row ends only once it passes the far edge, which a sprite of no size never does.
  if (d <= 0) {
    lf::Log::Error("The line sprite '" + sprite->Name() + "' has no size along its row");
    return;
  }
  lf::World& world = *gameObject().world();
  float at = start;
  for (int k = 0;; ++k) {
    lf::GameObject& tile = world.CreateObject(std::to_string(k), &holder);
    auto& renderer = tile.AddComponent<lf::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.flipX = flipX;
    renderer.flipY = flipY;
    renderer.sortingOrder = order;
    tile.transform().LocalScale({kTileScale, kTileScale, kTileScale});
    tile.transform().LocalPosition(alongY ? lf::Vector3{0, at, 0} : lf::Vector3{at, 0, 0});
    tile.AddComponent<lf::BoxCollider2D>();
    // The test follows the placing, so the tile that passes the far edge is kept: from -2 to 2 in
    // steps of 1.5, tiles stand at -2, -0.5, 1 and 2.5.
    if (alongY ? at < end : at > end) break;
    at += alongY ? -kTileScale * d : kTileScale * d;
  }
}

}  // namespace linefall
