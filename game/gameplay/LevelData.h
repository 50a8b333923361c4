// The level catalogue: the level layouts, entry i being the level with zero-based index i. It
// holds their names; a layout is loaded when a play places it, so that opening a level, or the
// level grid, reads one layout file or none rather than all of them.
#pragma once

#include <string>
#include <vector>

#include "platform/content/LazyAsset.h"
#include "platform/content/Template.h"
#include "platform/data/DataAsset.h"

namespace linefall {

class LevelData final : public lf::DataAsset {
  LF_DATA_ASSET(LevelData)

 public:
  // How many levels the game has: the one place that says so.
  static constexpr int TOTAL_LEVELS = 60;

  std::vector<lf::LazyAsset<lf::Template>> levelObj;

  // Entry `index`, its layout loaded on the first call; none when the catalogue holds no such
  // entry, or when its layout does not load (then `error`, when given, says why).
  const lf::Template* GetLevel(int index, std::string* error = nullptr) const;
  // Whether entry `index` names a layout, without loading it.
  bool NamesLayout(int index) const;

  // The game's catalogue (the data asset "LevelData"), or none when it cannot be loaded.
  static const LevelData* Catalogue();
  // Whether level `index` has a layout and so can be started (its entry names one; the file is
  // read when the level is played). A level without one shows as locked and is never opened:
  // the game never shows an empty board.
  static bool HasLayout(int index);
  // The first level after `index` that has a layout, so that a level still to come is stepped
  // over; `index` + 1 when none after it has one.
  static int NextWithLayout(int index);

  void Fields(lf::FieldVisitor& v) override;
};

// A stored or global level index brought into 0..59, with an error line when it was outside.
int ClampedLevelIndex(int index, const char* what);

}  // namespace linefall
