// The level's frame and the fitting of the play field to the screen. Everything is placed from
// the board's half height S and its w and h in pixels: W = S * w / h is its half width. The board
// keeps the portrait reference's shape (9:16) on every screen, because the levels are laid out
// for it: a wider screen (a landscape window, a tablet) shows it centred with the backdrop at its
// sides, a taller one (a long phone) shows it whole with the backdrop above and below. In a
// gameplay scene S is the camera's orthographic size as the content gives it, and the camera is
// widened to show the whole board on a taller screen.
// BoardScaler tells portrait from landscape by a UI rectangle and re-places the level's frame
// (Setborder) and the bars outside it (BorderManager) when that changed.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace linefall {

// Whether a screen point lies on the board, not in the margin beside it (a screen wider than
// the board) or above and below it (a taller one).
bool OnBoard(const lf::World& world, lf::Vector2 screen);

// The board as the screen shows it now: S its half height in world units, w and h its size in
// pixels (the screen's, or less on a screen of another shape).
struct BoardView {
  float S, w, h;
};
BoardView CurrentView(const lf::World& world, const lf::Camera* camera);
lf::Vector2 ScreenSize();

class BoardScaler final : public lf::Behaviour {
  LF_COMPONENT(BoardScaler)

 public:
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

}  // namespace linefall
