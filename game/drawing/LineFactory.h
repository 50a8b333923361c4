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
  // The newest segments, oldest first: what undo and clear reach. Segments that have gone leave
  // the record when the next one is made; past maxLines the oldest drops out of the record (it
  // stays in the field, out of undo's reach).
  std::vector<lf::Ref<Line>> pooledLines;
  int maxLines = 50;

  // The ink strokes are drawn in: the chosen background's, readable on it.
  lf::Color Ink() const;
  // A new segment, placed, shaped, coloured and active; it warns in the background's colour.
  Line* GetLine(lf::Vector2 start, lf::Vector2 end, float width, lf::Color color);
  // The recorded segments whose own object is active, in order.
  std::vector<Line*> GetActive() const;
  // Destroys the newest recorded segment that is active and not `except`; false if none.
  bool RemoveLast(const Line* except);

  void Fields(lf::FieldVisitor& v) override;

 private:
  void Record(Line& line);
};

}  // namespace linefall
