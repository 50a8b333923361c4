// Interface layout: a transform whose local position follows from a rectangle placed in its
// parent's rectangle by anchors, pivot, anchored position and size delta. Its
// units are canvas units, y up, with the origin at the parent's pivot; a canvas root maps them
// to screen pixels (Canvas.h), so the world position of every interface object is in pixels.
//
// The layout writes the local position from the anchored values; a position written by game
// code (LocalPosition, Position, SetParent) is turned back into the anchored position, so the
// next layout pass keeps it.
#pragma once

#include <array>

#include "platform/object/Transform.h"
#include "platform/ui/UiRect.h"

namespace lf {

class RectTransform final : public Transform {
  LF_COMPONENT(RectTransform)

 public:
  ~RectTransform() override;

  // Fractions of the parent's rectangle; equal anchors pin a point, unequal ones stretch.
  Vector2 AnchorMin() const { return anchorMin_; }
  void AnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void AnchorMax(Vector2 value);
  // The point of the rectangle (fractions of its size) that sits at the local position.
  Vector2 Pivot() const { return pivot_; }
  void Pivot(Vector2 value);
  // The pivot's offset from the anchors' reference point, in canvas units.
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void AnchoredPosition(Vector2 value);
  // The size beyond the anchors' span (the size itself when the anchors meet).
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SizeDelta(Vector2 value);

  // The rectangle in this transform's own space (the pivot is the origin).
  UiRect Rect() const;
  // World corners: lower left, upper left, upper right, lower right (in canvas terms).
  std::array<Vector3, 4> WorldCorners() const;
  // Places this transform and its descendants from their anchored values now.
  void ApplyLayout();
  // The root of a canvas: its size comes from the screen, its placement from the canvas.
  bool IsCanvasRoot() const;

  // `t` as a rect transform, or none; cheaper than a dynamic_cast in the layout's loops.
  static RectTransform* Of(Transform* t) {
    return t && t->TypeName() == kTypeName ? static_cast<RectTransform*>(t) : nullptr;
  }
  static const RectTransform* Of(const Transform* t) {
    return t && t->TypeName() == kTypeName ? static_cast<const RectTransform*>(t) : nullptr;
  }

  void Fields(FieldVisitor& v) override;

 protected:
  void LocalPositionWritten() override;
  void OnActivate() override { Place(ParentRect()); }

 private:
  friend class Ui;

  UiRect ParentRect() const;
  UiRect RectIn(const UiRect& parent) const;
  void Place(const UiRect& parent);
  void PlaceTree(const UiRect& parent);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  bool placing_ = false;  // the layout is writing the local position
};

}  // namespace lf
