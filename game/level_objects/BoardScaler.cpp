#include "game/level_objects/BoardScaler.h"

#include <algorithm>

#include "game/core/Board.h"
#include "game/level_objects/BorderManager.h"
#include "game/level_objects/Level.h"
#include "game/level_objects/Setborder.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/render/Screen.h"

namespace linefall {
namespace {

// The widest board, width over height: the portrait reference screen.
constexpr float kWidestBoard = 1080.0f / 1920.0f;

// The frame builder of the layout the gameplay screen has placed, if it has one.
Setborder* PlacedLevelBorders(lf::World& world) {
  const Board* board = world.Service<Board>();
  lf::GameObject* layout = board ? board->PlacedLayout() : nullptr;
  Level* level = layout ? layout->GetComponent<Level>() : nullptr;
  return level ? level->borders.get() : nullptr;
}

}  // namespace

lf::Vector2 ScreenSize() {
  return {static_cast<float>(lf::Screen::Width()), static_cast<float>(lf::Screen::Height())};
}

BoardView CurrentView(const lf::World& world, const lf::Camera* camera) {
  const lf::Vector2 screen = ScreenSize();
  const BoardScaler* scaler = world.Service<BoardScaler>();
  // Without a scaler (a bare test scene) the camera's view is the board's height.
  if (!scaler || scaler->boardHalfHeight <= 0)
    return {camera ? camera->orthographicSize : 0, std::min(screen.x, screen.y * kWidestBoard),
            screen.y};
  const float h = std::min(screen.y, screen.x / kWidestBoard);
  return {scaler->boardHalfHeight, std::min(screen.x, h * kWidestBoard), h};
}

bool OnBoard(const lf::World& world, lf::Vector2 screen) {
  const BoardView view = CurrentView(world, lf::Camera::Main());
  const lf::Vector2 size = ScreenSize();
  const float left = (size.x - view.w) * 0.5f, top = (size.y - view.h) * 0.5f;
  return screen.x >= left && screen.x <= left + view.w && screen.y >= top &&
         screen.y <= top + view.h;
}

void BoardScaler::Fields(lf::FieldVisitor& v) {
  v("Scaler_Img_RT", Scaler_Img_RT);
  v("Current_Orientation", Current_Orientation);
  v("Old_Orientation", Old_Orientation);
  v("header", header);
  v("headerDock", headerDock);
  v.State("boardHalfHeight", boardHalfHeight);
}

void BoardScaler::OnCreate() {
  world().Provide(*this);
  if (lf::Camera* camera = lf::Camera::Main()) boardHalfHeight = camera->orthographicSize;
  Fit();
}

std::string BoardScaler::Measure() const {
  if (!Scaler_Img_RT) return Current_Orientation;
  lf::UiRect rect = Scaler_Img_RT->Rect();
  return rect.width < rect.height ? "P" : "L";
}

void BoardScaler::Current_Oreientation() { Current_Orientation = Measure(); }

void BoardScaler::Fit() {
  lf::Camera* camera = lf::Camera::Main();
  const BoardView view = CurrentView(world(), camera);
  if (camera && boardHalfHeight > 0) camera->orthographicSize = view.S * ScreenSize().y / view.h;
  if (!header) return;
  // In portrait the header spans the board; beside a landscape board there is room for a
  // larger one, as large on the screen's short side as it is on a phone held upright.
  float scale = 1;
  if (Scaler_Img_RT && Measure() == "L" && headerDock > 0) {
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
  if (fittedScreen_ == lf::Vector2{}) fittedScreen_ = screen;
  if (screen == fittedScreen_) return;
  fittedScreen_ = screen;
  Fit();
  if (Setborder* borders = PlacedLevelBorders(world())) borders->Refit();
  if (auto* borders = world().Service<BorderManager>()) borders->Set_Border();
}

void BoardScaler::Scale() {
  if (Old_Orientation == Current_Orientation) return;
  if (Setborder* borders = PlacedLevelBorders(world())) borders->SetBorder();
  if (auto* borders = world().Service<BorderManager>()) borders->Set_Border();
  Old_Orientation = Measure();
}

}  // namespace linefall
