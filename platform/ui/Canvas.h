// A canvas: the root of a tree of interface objects, drawn over the world (or behind it, with a
// negative sortingOrder: backgrounds). Canvases are drawn in ascending sortingOrder (the scene's
// before kept ones at equal orders) and take touches from the top down. The canvas root's transform
// maps canvas units (y up, origin at the canvas centre) to screen pixels (y down, origin top left):
// position (w/2, h/2), scale (k, -k, 1).
//
// The scale factor k comes from the 1080x1920 reference. Expand (the default) takes the smaller
// of the width and height ratios, so the whole reference always fits: a taller phone gets more
// height, a landscape screen more width. MatchWidthOrHeight blends the two ratios in log space
// (a geometric mean weighted by `match`): 0 follows the width, 1 the height.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Field.h"

namespace lf {

enum class CanvasScaleMode { Expand, MatchWidthOrHeight };

class Canvas final : public Component {
  LF_COMPONENT(Canvas)

 public:
  static constexpr Vector2 kReferenceResolution{1080, 1920};

  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float match = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas in canvas units.
  Vector2 Size() const;
  // The screen in pixels (the reference when no engine runs, as when content is checked).
  static Vector2 ScreenSize();

  void Fields(FieldVisitor& v) override {
    v("sortingOrder", sortingOrder);
    v("scaleMode", scaleMode);
    v("match", match);
  }

 private:
  // A canvas made in code is placed at once.
  void OnActivate() override;
};

}  // namespace lf

LF_ENUM_NAMES(lf::CanvasScaleMode, "Expand", "MatchWidthOrHeight");
