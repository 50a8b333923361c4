// Data assets: catalogues and other editor-made records, one JSON file each under
// content/data/ ({"type": "LevelData", ...fields}).
#pragma once

#include <string_view>

#include "platform/data/Asset.h"

namespace lf {

class FieldVisitor;

#define LF_DATA_ASSET(Name)                                        \
 public:                                                           \
  static constexpr std::string_view kTypeName = #Name;             \
  std::string_view TypeName() const override { return kTypeName; } \
                                                                   \
 private:

class DataAsset : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "data";
  virtual std::string_view TypeName() const = 0;
  virtual void Fields(FieldVisitor&) {}
};

}  // namespace lf
