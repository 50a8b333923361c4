/*
 * Answers which levels can be played and hands out their layouts. The static queries go through
 * the shared catalogue and count a missing one as having no layouts.
 */
#include "game/gameplay/LevelData.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"

namespace linefall {

const lf::Template* LevelData::GetLevel(int index, std::string* error) const {
  return NamesLayout(index) ? levelObj[index].Get(error) : nullptr;
}

bool LevelData::NamesLayout(int index) const {
  // The range is tested first, so the subscript is never reached with a bad index.
  return index >= 0 && index < static_cast<int>(levelObj.size()) && levelObj[index];
}

const LevelData* LevelData::Catalogue() {
  return lf::Engine::Current().assets().Get<LevelData>("LevelData");
}

bool LevelData::HasLayout(int index) {
  const LevelData* catalogue = Catalogue();
  return catalogue && catalogue->NamesLayout(index);
}

int LevelData::NextWithLayout(int index) {
  for (int next = index + 1; next < TOTAL_LEVELS; ++next) {
    if (HasLayout(next)) return next;
  }
  // May itself lack a layout or be past the end: 59 gives 60.
  return index + 1;
}

void LevelData::Fields(lf::FieldVisitor& v) { v("levelObj", levelObj); }

int ClampedLevelIndex(int index, const char* what) {
  // For example, 60 becomes 59 and -3 becomes 0.
  int clamped = std::clamp(index, 0, LevelData::TOTAL_LEVELS - 1);
  if (clamped != index) {
    lf::Log::Error(std::string(what) + " " + std::to_string(index) + " is not a level index; " +
                   std::to_string(clamped) + " is used");
  }
  return clamped;
}

}  // namespace linefall
