// The level's frame and the fitting of the play field to the screen. Everything is placed from
// the board's half height S and its w and h in pixels: W = S * w / h is its half width. The board
// keeps the portrait reference's shape (9:16) on every screen, because the levels are laid out
// for it: a wider screen (a landscape window, a tablet) shows it centred with the backdrop at its
// sides, a taller one (a long phone) shows it whole with the backdrop above and below. In a
// gameplay scene S is the camera's orthographic size as the content gives it, and the camera is
// widened to show the whole board on a taller screen.
//
// Level: the root of every layout; hands the layout's ball to the stuck watchdog and holds the
//   layout's own random stream.
// Setborder: the visible frame, a row of tiles of the chosen background's line sprites along
//   each edge of the view. BorderManager: four bars 4 units outside the view. BoardScaler: tells
//   portrait from landscape by a UI rectangle and re-places both frames when that changed.
// AdjustFOV: widens or narrows a camera's view angle as the screen's proportions change.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace linefall {

class Setborder;

// Whether a screen point lies on the board, not in the margin beside it (a screen wider than
// the board) or above and below it (a taller one).
bool OnBoard(lf::Vector2 screen);

class Level final : public lf::Behaviour {
  LF_COMPONENT(Level)

 public:
  lf::Ref<Setborder> borders;
  // The draws of the objects whose motion is part of the puzzle (wanderers, swinging platforms,
  // spawners). The gameplay screen seeds it by the level's index as it places the layout, so a
  // level moves the same way whatever was played before it and whatever the run's seed.
  lf::RandomStream random;

  void SeedFor(int levelIndex) { random.Seed(static_cast<std::uint64_t>(levelIndex) + 1); }
  // The stream of the level that holds `object`; the run's stream for an object in no level.
  static lf::RandomStream& StreamOf(const lf::GameObject& object);
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
};

class Setborder final : public lf::Behaviour {
  LF_COMPONENT(Setborder)

 public:
  static constexpr float kTileScale = 3;

  lf::Ref<lf::Transform> left, right, up, down;
  float borderpos = 0;

  void SetBorder();
  // Places the frame for the screen as it is now, in place of the rows built before.
  void Refit();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { SetBorder(); }
  // One row of tiles under `holder`, along y (walls) or x (top and bottom).
  void BuildRow(lf::Transform& holder, const lf::Sprite* sprite, bool alongY, float start,
                float end, bool flipX, bool flipY, int order);
};

class BorderManager final : public lf::Behaviour {
  LF_COMPONENT(BorderManager)

 public:
  static inline thread_local lf::Ref<BorderManager> Instance;
  static constexpr float kOutside = 4;

  lf::Ref<lf::Camera> mainCamera;
  lf::Ref<lf::Transform> left, right, up, down;
  float borderpos = 0;

  void Set_Border();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override { Set_Border(); }
};

class BoardScaler final : public lf::Behaviour {
  LF_COMPONENT(BoardScaler)

 public:
  static inline thread_local lf::Ref<BoardScaler> Instance;
  // The board in canvas units: on every screen the canvas holds the reference board whole.
  static constexpr lf::Vector2 kBoardOnCanvas{1080, 1920};

  lf::Ref<lf::RectTransform> Scaler_Img_RT;
  std::string Current_Orientation;  // "P" or "L"; editor-set until the first measurement
  std::string Old_Orientation;      // the orientation the frames were placed for
  // The header (pause, restart, title, coins, undo, hint), laid out in content along the top of
  // the board. On a landscape screen it grows to a finger's size and its two ends stand beside
  // the board, each in a strip of `headerDock` header units.
  lf::Ref<lf::RectTransform> header;
  float headerDock = 350;
  float boardHalfHeight = 0;  // S: the camera's orthographic size as the content gives it

  void Scale();
  void Current_Oreientation();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  // Also refits both frames as soon as the screen changes size (a window being resized).
  void EveryFrame() override;
  std::string Measure() const;
  // The camera and the header for the screen as it is now.
  void Fit();

  lf::Vector2 fittedScreen_;  // the screen size the frames were last fitted to
};

class AdjustFOV final : public lf::Behaviour {
  LF_COMPONENT(AdjustFOV)

 public:
  lf::Ref<lf::Camera> mainCamera;

  void AdjustCameraFOV();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { mainCamera = lf::Camera::Main(); }
  void EveryFrame() override { AdjustCameraFOV(); }
};

}  // namespace linefall
