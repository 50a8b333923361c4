// The shop's two catalogues, ball skins and backgrounds, as data assets, and the records of
// their items. Item names are keys of the store (purchase flag; "Ad" + name for the advert
// count), so they are unique across both catalogues.
#pragma once

#include <string>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

namespace linefall {

struct Skin {
  std::string name;
  bool isAd = false;  // unlocked by watching rewarded adverts
  int price = 0;      // coins, or adverts to watch; 0 is free
  const lf::Sprite* skin = nullptr;
  lf::Color trailColor;
  void Fields(lf::FieldVisitor& v);
};

struct Background {
  std::string name;
  bool isAd = false;
  int price = 0;
  const lf::Sprite* background = nullptr;
  const lf::Sprite* horizontalLine = nullptr;
  const lf::Sprite* verticalLine = nullptr;
  // What is drawn on the board over this background, each readable against it: the strokes,
  // a stroke that crosses something, and the board's own words (TAP TO START, the lesson). The
  // ink's default is the drawing's own.
  lf::Color ink{0.169f, 0.176f, 0.259f, 1};      // #2B2D42
  lf::Color warning{0.627f, 0.063f, 0.227f, 1};  // #A0103A
  lf::Color boardText{0.169f, 0.176f, 0.259f, 1};
  void Fields(lf::FieldVisitor& v);
};

class SkinData final : public lf::DataAsset {
  LF_DATA_ASSET(SkinData)

 public:
  std::vector<Skin> skinList;
  // The entry with exactly that name, or none.
  const Skin* GetSkin(const std::string& name) const;
  const std::vector<Skin>& GetSkinList() const { return skinList; }
  void Fields(lf::FieldVisitor& v) override;
};

class BackgroundData final : public lf::DataAsset {
  LF_DATA_ASSET(BackgroundData)

 public:
  std::vector<Background> backgroundList;
  const Background* GetBackground(const std::string& name) const;
  const std::vector<Background>& GetBackgroundList() const { return backgroundList; }
  void Fields(lf::FieldVisitor& v) override;
};

}  // namespace linefall
