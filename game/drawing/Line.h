// A drawn stroke as a solid segment: its two end points, width and colour become the object's
// position, rotation and scale (the template's bar is two world units long, so an x scale of
// half the length spans the segment). Every frame it casts from end to end through the layers
// it may not cross and shows the warning colour while anything is in the way. Each segment is
// judged by what it crosses and touches itself: the ball resting on one line never condemns
// another.
#pragma once

#include "platform/content/Field.h"
#include "platform/object/Behaviour.h"
#include "platform/render/SpriteRenderer.h"

namespace linefall {

class Line final : public lf::Behaviour {
  LF_COMPONENT(Line)

 public:
  static constexpr float REJECT_TIME = 0.35f;     // seconds of the shake and fade
  static constexpr float SHAKE_DISTANCE = 0.12f;  // world units

  lf::Vector2 startPosition;
  lf::Vector2 endPosition;
  float lineWidth = 0;
  lf::Color lineColor;
  lf::Ref<lf::SpriteRenderer> lineRenderer;
  lf::LayerMask msck;      // what a segment may not cross (editor-set)
  lf::Color nondrawcolor;  // shown while it crosses something (editor-set)
  bool crossing = false;   // the last cast hit something in msck

  // Whether the segment may not stay: its path crosses something in msck now, or its collider
  // touched another collider in the latest physics step.
  bool Blocked() const;
  // Whether its collider touched another collider in the latest physics step.
  bool Touching() const;

  lf::Vector2 start() const { return startPosition; }
  void start(lf::Vector2 value);
  lf::Vector2 end() const { return endPosition; }
  void end(lf::Vector2 value);
  float width() const { return lineWidth; }
  void width(float value);
  lf::Color color() const { return lineColor; }
  void color(lf::Color value);

  void Initialise(lf::Vector2 start, lf::Vector2 end, float width, lf::Color color);
  void UpdatePosition();
  void UpdateWidth();
  void UpdateColor();
  // A stroke that may not stay fails in sight: it stops colliding, shakes and fades in the
  // warning colour, then goes.
  void Reject();
  // While it is drawn, a segment that crosses something is not solid, so that a stroke that lifting
  // the finger would reject never shoves the ball (through a wall, say) on its way to the cast.
  void SolidUnlessCrossing();
  bool Rejected() const { return rejected_; }

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void EveryFrame() override;
  void OnContactBegin(const lf::Contact&) override;
  void OnContactStay(const lf::Contact&) override;
  bool Crosses() const;

  // The round caps (the template's child sprites) keep their shape on the stretched bar.
  void PlaceCaps(float length);
  void Tint(lf::Color color);

  double lastTouch_ = -1;  // game time of the latest contact, seconds
  bool rejected_ = false;
};

}  // namespace linefall
