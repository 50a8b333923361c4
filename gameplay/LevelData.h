// The level catalogue: the 60 level layouts, entry i being the level with zero-based index i.
#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/content/Template.h"

namespace linefall {

class LevelData final : public lf::DataAsset {
  LF_DATA_ASSET(LevelData)

 public:
  static inline int TOTAL_LEVELS = 60;

  std::vector<const lf::Template*> levelObj;

  // Entry `index`, or none when the catalogue holds no such entry.
  const lf::Template* GetLevel(int index) const;

  void Fields(lf::FieldVisitor& v) override;
};

// A stored or global level index brought into 0..59, with an error line when it was outside.
int ClampedLevelIndex(int index, const char* what);

}  // namespace linefall
