/*
 * Copies the line template for each stroke, colours the copy for the chosen background and files a
 * reference to it. The record does not own the lines: an entry turns null once its line is gone,
 * so walks over the record test for that.
 */
#include "game/drawing/LineFactory.h"

#include <algorithm>

#include "game/drawing/LineDemo.h"
#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace linefall {

void LineFactory::Fields(lf::FieldVisitor& v) {
  v("linePrefab", linePrefab);
  v("pooledLines", pooledLines);
  v("maxLines", maxLines);
}

lf::Color LineFactory::Ink() const {
  const Background* background = ChosenBackground(world());
  return background ? background->ink : LineDemo::kColor;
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
  // Without a chosen background the copy keeps the template's warning colour.
  if (const Background* background = ChosenBackground(world()))
    line->nondrawcolor = background->warning;
  line->Initialise(start, end, width, color);
  copy.SetActive(true);
  Record(*line);
  return line;
}

void LineFactory::Record(Line& line) {
  // Dead entries go before the limit is applied, so they never push a living line out of undo's
  // reach.
  std::erase_if(pooledLines, [](const lf::Ref<Line>& l) { return !l; });
  pooledLines.emplace_back(&line);
  // At least one place is kept, so the newest line stays recorded even if maxLines is zero or
  // negative. With a limit of 50, a 51st entry drops the first.
  const auto cap = static_cast<std::size_t>(std::max(maxLines, 1));
  if (pooledLines.size() > cap) {
    pooledLines.erase(pooledLines.begin(),
                      pooledLines.begin() + static_cast<std::ptrdiff_t>(pooledLines.size() - cap));
  }
}

bool LineFactory::RemoveLast(const Line* except) {
  for (auto it = pooledLines.rbegin(); it != pooledLines.rend(); ++it) {
    Line* line = it->get();
    // Hidden lines and those already on their way out are passed over, so an undo always takes a
    // stroke that still stands.
    if (!line || line == except || !line->gameObject().ActiveSelf() ||
        line->gameObject().Destroying() || line->Rejected())
      continue;
    line->gameObject().world()->Destroy(line->gameObject());
    // A reverse iterator's base lies one past its element, hence the extra step to erase the right
    // entry. Erasing invalidates the iterator, so the loop must end here.
    pooledLines.erase(std::next(it).base());
    return true;
  }
  return false;
}

std::vector<Line*> LineFactory::GetActive() const {
  std::vector<Line*> active;
  for (const auto& line : pooledLines) {
    if (line && line->gameObject().ActiveSelf()) active.push_back(line.get());
  }
  return active;
}

}  // namespace linefall
