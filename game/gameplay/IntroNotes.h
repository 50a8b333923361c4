// The one-line notes that introduce a level's new piece, as a data asset
// (content/data/IntroNotes.json): each entry names its level as the player numbers it (1 to 60)
// and gives the line shown on the board.
#pragma once

#include <string>
#include <vector>

#include "platform/data/DataAsset.h"

namespace linefall {

struct IntroNoteEntry {
  int level = 0;  // 1 to 60, as on the level's button
  std::string text;
  void Fields(lf::FieldVisitor& v);
};

class IntroNotes final : public lf::DataAsset {
  LF_DATA_ASSET(IntroNotes)

 public:
  std::vector<IntroNoteEntry> notes;

  // The note of the level with zero-based index `index`, or none (empty).
  std::string For(int index) const;
  void Fields(lf::FieldVisitor& v) override;
};

}  // namespace linefall
