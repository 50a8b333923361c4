// The sandbox's pen: the pointer draws straight strokes at any time, no tap to start. A stroke
// is a copy of the game's line template from where the press went down to where the pointer is
// now. A press that lands on the interface (a button, the slider, the list, the panel) draws
// nothing. When the pointer is lifted, a stroke shorter than minLength, or one that crosses what
// a line may not cross (the template's own mask), is taken away, as the game takes it away.
#pragma once

#include <vector>

#include "game/drawing/Line.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"

namespace linefall {

class SandboxDrawing final : public lf::Behaviour {
  LF_COMPONENT(SandboxDrawing)

 public:
  const lf::Template* linePrefab = nullptr;
  float lineWidth = 0.1f;  // the y scale of the template's bar: strokes are twice this thick
  lf::Color lineColor{0.169f, 0.176f, 0.259f, 1};
  float minLength = 0.3f;  // world units

  // The strokes that stayed, oldest first.
  std::vector<Line*> Strokes() const;
  // The stroke under the pointer while a press draws, else none.
  Line* Drawing() const { return drawing_.get(); }
  // Removes every stroke, the one being drawn included.
  void Clear();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void EveryFrame() override;
  void Begin(lf::Vector2 at);
  void Finish();
  // A screen point on the play field.
  static lf::Vector2 OnField(lf::Vector2 screen);

  std::vector<lf::Ref<Line>> strokes_;
  lf::Ref<Line> drawing_;
};

}  // namespace linefall
