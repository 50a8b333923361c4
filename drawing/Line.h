// A drawn stroke as a solid segment: its two end points, width and colour become the object's
// position, rotation and scale (the template's bar is two world units long, so an x scale of
// half the length spans the segment). Every frame it casts from end to end through the layers
// it may not cross, and shows the warning colour and raises the drawing controller's overlap
// flag while anything is in the way.
#pragma once

#include "platform/content/Field.h"
#include "platform/object/Behaviour.h"
#include "platform/render/SpriteRenderer.h"

namespace linefall {

class Line final : public lf::Behaviour {
  LF_COMPONENT(Line)

 public:
  lf::Vector2 startPosition;
  lf::Vector2 endPosition;
  float lineWidth = 0;
  lf::Color lineColor;
  lf::Ref<lf::SpriteRenderer> lineRenderer;
  lf::LayerMask msck;      // what a segment may not cross (editor-set)
  lf::Color nondrawcolor;  // shown while it crosses something (editor-set)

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

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void EveryFrame() override;
  void OnContactStay(const lf::Contact&) override;
};

}  // namespace linefall
