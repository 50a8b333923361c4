// Makes the line segments the drawing controller asks for: one new copy of the line template per
// stroke. Segments are not reused; the scene owns them.
#pragma once

#include <vector>

#include "game/drawing/Line.h"
#include "platform/content/Template.h"

namespace linefall {

class LineFactory final : public lf::Behaviour {
  LF_COMPONENT(LineFactory)

 public:
  const lf::Template* linePrefab = nullptr;
  // Segments recorded for GetActive; nothing records into it, so it stays empty.
  std::vector<lf::Ref<Line>> pooledLines;
  int maxLines = 50;  // read by nothing

  // A new segment, placed, shaped, coloured and active.
  Line* GetLine(lf::Vector2 start, lf::Vector2 end, float width, lf::Color color);
  // The recorded segments whose own object is active, in order.
  std::vector<Line*> GetActive() const;

  void Fields(lf::FieldVisitor& v) override;
};

}  // namespace linefall
