/*
 * Turns anchors, pivot, anchored position and size delta into local positions, and written local
 * positions back into anchored ones. Sizes are not stored: Rect climbs through the parents to a
 * canvas root, or to a parent without a rectangle, which counts as empty. PlaceTree goes the other
 * way and hands each rectangle down, so a whole subtree is placed without repeating that climb.
 * Changes are reported to the running interface, if there is one.
 */
#include "platform/ui/RectTransform.h"

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace lf {
namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Where the pivot sits, in the parent's space, when the anchored position is zero.
Vector2 ReferencePoint(const UiRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  // Stretched anchors are blended by the pivot. In a parent 400 wide with its pivot in the middle,
  // anchors 0 and 1 with pivot 0.25 give 0.25 of the width, so x is -200 + 100 = -100.
  Vector2 anchor{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  return parent.Min() + Times(parent.Size(), anchor);
}

// The interface learns of changes to lay out again.
void ShapeChanged() {
  if (Ui* ui = Ui::Running()) ui->ShapeChanged();
}

}  // namespace

RectTransform::~RectTransform() {
  if (Ui* ui = Ui::Running()) ui->Forget(*this);
}

void RectTransform::AnchorMin(Vector2 value) {
  anchorMin_ = value;
  ShapeChanged();
  ApplyLayout();
}

void RectTransform::AnchorMax(Vector2 value) {
  anchorMax_ = value;
  ShapeChanged();
  ApplyLayout();
}

void RectTransform::Pivot(Vector2 value) {
  pivot_ = value;
  ShapeChanged();
  ApplyLayout();
}

void RectTransform::AnchoredPosition(Vector2 value) {
  anchoredPosition_ = value;
  if (Ui* ui = Ui::Running()) ui->Moved(*this);
  // A move leaves the size alone, and the children are placed relative to this pivot, so the
  // subtree need not be placed again.
  Place(ParentRect());
}

void RectTransform::SizeDelta(Vector2 value) {
  sizeDelta_ = value;
  ShapeChanged();
  ApplyLayout();
}

bool RectTransform::IsCanvasRoot() const {
  return !Parent() && gameObject().GetComponent<Canvas>() != nullptr;
}

UiRect RectTransform::ParentRect() const {
  auto* parent = RectTransform::Of(Parent());
  return parent ? parent->Rect() : UiRect{};
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give 380; with a centred pivot
  // the rectangle starts at -190.
  Vector2 size = Times(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
  if (IsCanvasRoot()) {
    Vector2 size = gameObject().GetComponent<Canvas>()->Size();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
  }
  return RectIn(ParentRect());
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  UiRect r = Rect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y, 0})};
}

void RectTransform::Place(const UiRect& parent) {
  // Keeps LocalPositionWritten from treating the layout's own write as game code's and recomputing
  // the anchored position from it.
  placing_ = true;
  if (IsCanvasRoot()) {
    const Canvas& canvas = *gameObject().GetComponent<Canvas>();
    Vector2 screen = Canvas::ScreenSize();
    float k = canvas.ScaleFactor();
    LocalPosition({screen.x / 2, screen.y / 2, LocalPosition().z});
    LocalRotation(0);
    // Canvas units run upwards and screen pixels downwards, hence the negative y scale.
    LocalScale({k, -k, 1});
  } else if (Parent()) {
    Vector2 p = ReferencePoint(parent, anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
    LocalPosition({p.x, p.y, LocalPosition().z});
  }
  placing_ = false;
}

void RectTransform::PlaceTree(const UiRect& parent) {
  Place(parent);
  UiRect own = IsCanvasRoot() ? Rect() : RectIn(parent);
  for (Transform* child : Children()) {
    if (auto* rt = RectTransform::Of(child)) rt->PlaceTree(own);
  }
}

void RectTransform::ApplyLayout() { PlaceTree(ParentRect()); }

void RectTransform::LocalPositionWritten() {
  if (placing_ || !Parent()) return;
  // The inverse of the sum in Place, so placing again in the same parent rectangle gives the same
  // local position.
  anchoredPosition_ =
      LocalPosition().XY() - ReferencePoint(ParentRect(), anchorMin_, anchorMax_, pivot_);
  if (Ui* ui = Ui::Running()) ui->Moved(*this);
}

void RectTransform::Fields(FieldVisitor& v) {
  ShapeChanged();  // the fields may be written
  Transform::Fields(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
}

}  // namespace lf
