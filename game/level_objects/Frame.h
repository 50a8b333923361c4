// The level's frame and the fitting of the play field to the screen. Everything is placed from
// the camera's orthographic size S (half the visible height) and the screen's w and h in
// pixels: W = S * w / h is half the visible width. The board is never wider than the portrait
// reference (9:16): a wider screen (a landscape window, a tablet) shows it centred, with the
// backdrop filling the sides.
//
// Level: the root of every layout; hands the layout's ball to the stuck watchdog.
// Setborder: the visible frame, a row of tiles of the chosen background's line sprites along
//   each edge of the view. BorderManager: four bars 4 units outside the view. BoardScaler: tells
//   portrait from landscape by a UI rectangle and re-places both frames when that changed.
// AdjustFOV: keeps a camera's field of view in step with the screen's aspect ratio.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace linefall {

class Setborder;

// Whether a screen point lies on the board, not in the margin beside it on a screen wider than
// the board.
bool OnBoard(lf::Vector2 screen);

class Level final : public lf::Behaviour {
  LF_COMPONENT(Level)

 public:
  lf::Ref<Setborder> borders;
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

  lf::Ref<lf::RectTransform> Scaler_Img_RT;
  std::string Current_Orientation;  // "P" or "L"; editor-set until the first measurement
  std::string Old_Orientation;      // the orientation the frames were placed for

  void Scale();
  void Current_Oreientation();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { Instance = this; }
  // Also refits both frames as soon as the screen changes size (a window being resized).
  void EveryFrame() override;
  std::string Measure() const;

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
