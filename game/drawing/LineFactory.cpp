#include "game/drawing/LineFactory.h"

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace linefall {

void LineFactory::Fields(lf::FieldVisitor& v) {
  v("linePrefab", linePrefab);
  v("pooledLines", pooledLines);
  v("maxLines", maxLines);
}

Line* LineFactory::GetLine(lf::Vector2 start, lf::Vector2 end, float width, lf::Color color) {
  if (!linePrefab) {
    lf::Log::Error("The line factory has no line template");
    return nullptr;
  }
  lf::GameObject& copy = gameObject().world()->Instantiate(linePrefab->Root());
  Line* line = copy.GetComponent<Line>();
  if (!line) {
    lf::Log::Error("The line template has no Line component");
    return nullptr;
  }
  line->Initialise(start, end, width, color);
  copy.SetActive(true);
  return line;
}

std::vector<Line*> LineFactory::GetActive() const {
  std::vector<Line*> active;
  for (const auto& line : pooledLines) {
    if (line && line->gameObject().ActiveSelf()) active.push_back(line.get());
  }
  return active;
}

}  // namespace linefall
