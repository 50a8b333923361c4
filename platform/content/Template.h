// Templates (one object tree, content/templates/NAME.json) and scenes (a list of root objects,
// content/scenes/NAME.json): objects that are not live, copied into the world to be used.
#pragma once

#include <string_view>

#include "platform/data/Asset.h"
#include "platform/object/World.h"

namespace lf {

class Template final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "template";
  Prototype prototype;
  const GameObject& Root() const { return *prototype.Roots().front(); }
};

class SceneAsset final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "scene";
  Prototype prototype;
};

}  // namespace lf
