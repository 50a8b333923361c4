// A scroll view: the player drags its content inside the viewport; let go, the content glides on
// and slows down (inertia), and its ends hold (Clamped) or pull back like a spring (Elastic).
// The viewport (the scroll view's own object when none is set) clips what is drawn and touched.
// A press that starts on a button in the content and moves by more than Ui::kDragThreshold
// becomes a drag of the scroll view, and the button's click is cancelled.
//
// The content is expected to be a child of the viewport without scale or rotation, so that its
// anchored position and the viewport's space share their units (the usual set-up).
#pragma once

#include "platform/object/Field.h"
#include "platform/ui/Selectable.h"

namespace lf {

class RectTransform;
struct UiRect;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public PointerHandler {
  LF_COMPONENT(ScrollRect)

 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes, roughly, to pull an end back
  bool inertia = true;
  float decelerationRate = 0.135f;  // the fraction of the speed kept after one second

  // Canvas units per second.
  Vector2 Velocity() const { return velocity_; }
  void Velocity(Vector2 value) { velocity_ = value; }
  void StopMovement() { velocity_ = {}; }
  bool Dragging() const { return dragging_; }
  // The rectangle that clips and bounds the content: the viewport, else this object's own.
  RectTransform* ViewRect() const;
  // 0 with the content's bottom at the viewport's bottom, 1 with its top at the top.
  float VerticalNormalizedPosition() const;
  void VerticalNormalizedPosition(float value);

  // The frame's movement after the pointer was routed (called by the interface).
  void Step(float dt);

  void Fields(FieldVisitor& v) override {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v.State("velocity", velocity_);
  }

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content, moved by `delta`, must move back to be within its bounds.
  Vector2 CalculateOffset(Vector2 delta) const;
  Vector2 LocalPointer(Vector2 screen) const;
  void SetContentPosition(Vector2 position);

  void OnDeactivate() override;
  void PointerDown(Vector2 screen) override;
  void PointerMove(Vector2 screen, bool over) override;
  void PointerUp(Vector2, bool) override { pressed_ = dragging_ = false; }
  void PointerCancel() override { pressed_ = dragging_ = false; }
  bool KeepsDrag() const override { return true; }

  Vector2 velocity_;
  Vector2 pressPoint_;      // screen pixels
  Vector2 dragStartLocal_;  // the pointer in the content's parent space when the drag began
  Vector2 contentStart_;    // the content's anchored position then
  Vector2 previousPosition_;
  bool pressed_ = false, dragging_ = false;
};

}  // namespace lf

LF_ENUM_NAMES(lf::MovementType, "Unrestricted", "Elastic", "Clamped");
