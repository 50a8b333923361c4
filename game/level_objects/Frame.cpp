/*
 * Reduces the screen's size and the board's half height to one View, and places the tile rows, the
 * outer bars, the camera's size and the header from it. BoardScaler drives this: it records the
 * half height when created, and on a change of screen size it refits the camera and header, then
 * the placed level's Setborder, then BorderManager. CurrentView finds the half height through
 * BoardScaler::Instance, so that must be set before anything is fitted. Level supplies the random
 * stream for the objects below it, and AdjustFOV works on its own from the screen's proportions.
 */
#include "game/level_objects/Frame.h"

#include "game/gameplay/BallScript.h"
#include "game/gameplay/BounceBallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/menus/ShopDataManager.h"
#include "platform/content/Field.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace linefall {
namespace {

// The widest board, width over height: the portrait reference screen.
constexpr float kWidestBoard = 1080.0f / 1920.0f;

// The board: S its half height in world units, w and h its size in pixels (the screen's, or less
// on a screen of another shape).
struct View {
  float S, w, h;
};

lf::Vector2 ScreenSize() {
  return {static_cast<float>(lf::Screen::Width()), static_cast<float>(lf::Screen::Height())};
}

View CurrentView(const lf::Camera* camera) {
  const lf::Vector2 screen = ScreenSize();
  const BoardScaler* scaler = BoardScaler::Instance.get();
  // Without a scaler (a bare test scene) the camera's view is the board's height.
  if (!scaler || scaler->boardHalfHeight <= 0)
    return {camera ? camera->orthographicSize : 0, std::min(screen.x, screen.y * kWidestBoard),
            screen.y};
  // One of the two limits applies: a 1920x1080 screen gives h = 1080 and w = 607.5, a 1080x2400
  // screen gives h = 1920 and w = 1080. The shape is 9:16 either way.
  const float h = std::min(screen.y, screen.x / kWidestBoard);
  return {scaler->boardHalfHeight, std::min(screen.x, h * kWidestBoard), h};
}

// The frame builder of the layout the gameplay screen has placed, if it has one.
Setborder* PlacedLevelBorders() {
  GamePlayUIManager* game = GamePlayUIManager::Instance.get();
  // Null is an ordinary result, before a layout is placed for instance, and callers then skip the
  // frame. The child count is checked first because the layout is taken as child 0.
  if (!game || !game->levelParent || game->levelParent->transform().ChildCount() == 0)
    return nullptr;
  Level* level = game->levelParent->transform().GetChild(0).gameObject().GetComponent<Level>();
  return level ? level->borders.get() : nullptr;
}

}  // namespace

bool OnBoard(lf::Vector2 screen) {
  const View view = CurrentView(lf::Camera::Main());
  const lf::Vector2 size = ScreenSize();
  // On a 1920x1080 screen the board runs from x = 656.25 to 1263.75; points exactly on an edge
  // count as on it.
  const float left = (size.x - view.w) * 0.5f, top = (size.y - view.h) * 0.5f;
  return screen.x >= left && screen.x <= left + view.w && screen.y >= top &&
         screen.y <= top + view.h;
}

// ---- Level

void Level::Fields(lf::FieldVisitor& v) { v("borders", borders); }

lf::RandomStream& Level::StreamOf(const lf::GameObject& object) {
  // The walk starts at the object itself and goes up through its parents, so the nearest Level
  // wins.
  for (const lf::Transform* t = &object.transform(); t; t = t->Parent()) {
    if (Level* level = t->gameObject().GetComponent<Level>()) return level->random;
  }
  return lf::Random::Global();
}

void Level::FirstFrame() {
  BallScript* ball = gameObject().GetComponentInChildren<BallScript>();
  if (ball && BounceBallScript::instance) BounceBallScript::instance->SetBall(ball->transform());
}

// ---- Setborder

void Setborder::Fields(lf::FieldVisitor& v) {
  v("left", left);
  v("right", right);
  v("up", up);
  v("down", down);
  v.State("borderpos", borderpos);
}

void Setborder::SetBorder() {
  View view = CurrentView(lf::Camera::Main());
  const float S = view.S;
  borderpos = S;
  // Half the width: S = 5 on a 9:16 board puts the walls at x = -2.8125 and 2.8125.
  const float wallX = S / (view.h / view.w);
  left->Position({-wallX, 0, 0});
  right->Position({wallX, 0, 0});
  up->Position({0, S, 0});
  down->Position({0, -S, 0});
  // Tiles are placed in the holder's local units, so any other scale on the holder would stretch
  // the row away from S and W.
  for (auto* holder : {&left, &right, &up, &down}) (*holder)->LocalScale({1, 1, 1});

  const float W = S * view.w / view.h;
  auto line = [](bool horizontal) -> const lf::Sprite* {
    const Background* background =
        ShopDataManager::Instance ? ShopDataManager::Instance->CurrentBackground() : nullptr;
    // A null sprite makes BuildRow log an error and leave the row empty.
    if (!background) return nullptr;
    return horizontal ? background->horizontalLine : background->verticalLine;
  };
  // The walls run from the top down, the other two rows from left to right. The left wall and the
  // top row are mirrored, and order 1 draws the horizontal rows over the walls at the corners.
  BuildRow(*left, line(false), true, S, -S, true, false, 0);
  BuildRow(*right, line(false), true, S, -S, false, false, 0);
  BuildRow(*up, line(true), false, -W, W, false, true, 1);
  BuildRow(*down, line(true), false, -W, W, false, false, 1);
}

// BuildRow only adds tiles, so the old ones have to be destroyed or they would stay beside the new
// rows.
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
    // The test comes after the tile is placed, so the row reaches past the edge and leaves no gap.
    // With S = 5 and d = 0.5 the step is 1.5, and tiles stand at 5, 3.5 and so on to -4 and -5.5.
    if (alongY ? at < end : at > end) break;
    at += alongY ? -kTileScale * d : kTileScale * d;
  }
}

// ---- BorderManager

void BorderManager::Fields(lf::FieldVisitor& v) {
  v("mainCamera", mainCamera);
  v("left", left);
  v("right", right);
  v("up", up);
  v("down", down);
  v.State("borderpos", borderpos);
}

void BorderManager::OnCreate() {
  Instance = this;
  if (!mainCamera) mainCamera = lf::Camera::Main();
}

void BorderManager::Set_Border() {
  View view = CurrentView(mainCamera.get());
  const float S = view.S;
  const float W = S / (view.h / view.w);
  borderpos = S;
  // With S = 5 and W = 2.8125 the side bars stand at x = -6.8125 and 6.8125 with a y scale of 14,
  // and the top and bottom bars at y = 9 and -9 with an x scale of 9.625.
  left->Position({-kOutside - W, 0, 0});
  right->Position({W + kOutside, 0, 0});
  up->Position({0, S + kOutside, 0});
  down->Position({0, -kOutside - S, 0});
  left->LocalScale({0.5f, 2 * S + kOutside, 1});
  right->LocalScale({0.5f, 2 * S + kOutside, 1});
  up->LocalScale({2 * W + kOutside, 0.5f, 1});
  down->LocalScale({2 * W + kOutside, 0.5f, 1});
}

// ---- BoardScaler

void BoardScaler::Fields(lf::FieldVisitor& v) {
  v("Scaler_Img_RT", Scaler_Img_RT);
  v("Current_Orientation", Current_Orientation);
  v("Old_Orientation", Old_Orientation);
  v("header", header);
  v("headerDock", headerDock);
  v.State("boardHalfHeight", boardHalfHeight);
}

void BoardScaler::OnCreate() {
  Instance = this;
  // Must come before Fit, which overwrites orthographicSize: a half height read afterwards would
  // already include the widening for a tall screen.
  if (lf::Camera* camera = lf::Camera::Main()) boardHalfHeight = camera->orthographicSize;
  Fit();
}

std::string BoardScaler::Measure() const {
  if (!Scaler_Img_RT) return Current_Orientation;
  lf::UiRect rect = Scaler_Img_RT->Rect();
  // A square rectangle counts as landscape.
  return rect.width < rect.height ? "P" : "L";
}

void BoardScaler::Current_Oreientation() { Current_Orientation = Measure(); }

void BoardScaler::Fit() {
  lf::Camera* camera = lf::Camera::Main();
  const View view = CurrentView(camera);
  // On a 1080x2400 screen S = 5 becomes 5 * 2400 / 1920 = 6.25. On a wider screen view.h is the
  // screen's height and the size stays S.
  if (camera && boardHalfHeight > 0) camera->orthographicSize = view.S * ScreenSize().y / view.h;
  if (!header) return;
  // In portrait the header spans the board; beside a landscape board there is room for a
  // larger one, as large on the screen's short side as it is on a phone held upright.
  float scale = 1;
  if (Scaler_Img_RT && Measure() == "L" && headerDock > 0) {
    // A canvas 1920 wide leaves a margin of 420, so the scale is 420 / 350 = 1.2, within the
    // limits of 1 and 1.78. The header is then 1080 / 1.2 + 700 = 1600 of its own units wide,
    // which at that scale spans the full 1920.
    const float margin = (Scaler_Img_RT->Rect().width - kBoardOnCanvas.x) / 2;
    scale = std::max(1.f, std::min(kBoardOnCanvas.y / kBoardOnCanvas.x, margin / headerDock));
  }
  const float dock = scale > 1 ? headerDock : 0;
  header->LocalScale({scale, scale, 1});
  header->SizeDelta({kBoardOnCanvas.x / scale + 2 * dock, header->SizeDelta().y});
}

void BoardScaler::EveryFrame() {
  Current_Oreientation();
  const lf::Vector2 screen = ScreenSize();
  // The first frame only records the size, since OnCreate has already fitted the camera and header
  // to it.
  if (fittedScreen_ == lf::Vector2{}) fittedScreen_ = screen;
  if (screen == fittedScreen_) return;
  fittedScreen_ = screen;
  Fit();
  if (Setborder* borders = PlacedLevelBorders()) borders->Refit();
  if (BorderManager::Instance) BorderManager::Instance->Set_Border();
}

void BoardScaler::Scale() {
  if (Old_Orientation == Current_Orientation) return;
  if (Setborder* borders = PlacedLevelBorders()) borders->SetBorder();
  if (BorderManager::Instance) BorderManager::Instance->Set_Border();
  Old_Orientation = Measure();
}

// ---- AdjustFOV

void AdjustFOV::Fields(lf::FieldVisitor& v) { v.State("mainCamera", mainCamera); }

void AdjustFOV::AdjustCameraFOV() {
  if (!mainCamera) return;
  const float w = static_cast<float>(lf::Screen::Width()),
              h = static_cast<float>(lf::Screen::Height());
  // A 9:16 screen gives 60 degrees and a 1080x2400 one 0.5625 / 0.45 * 60 = 75. The sizes are
  // floats because an integer w / h would be 0 in portrait.
  mainCamera->fieldOfView = 0.5625f / (w / h) * 60;
}

}  // namespace linefall
