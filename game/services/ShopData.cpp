/*
 * Presents the shop records' fields to a visitor, each under a text key, and finds catalogue items
 * by name with a linear search.
 */
#include "game/services/ShopData.h"

#include "platform/object/Field.h"

namespace linefall {

void Skin::Fields(lf::FieldVisitor& v) {
  v("name", name);
  v("isAd", isAd);
  v("price", price);
  v("skin", skin);
  v("trailColor", trailColor);
}

void Background::Fields(lf::FieldVisitor& v) {
  v("name", name);
  v("isAd", isAd);
  v("price", price);
  v("background", background);
  v("horizontalLine", horizontalLine);
  v("verticalLine", verticalLine);
  v("ink", ink);
  v("warning", warning);
  v("boardText", boardText);
}

// Names are compared exactly, case included, and the first match wins. The result points into
// skinList, so adding to or replacing that list can leave it dangling.
const Skin* SkinData::GetSkin(const std::string& name) const {
  for (const Skin& s : skinList) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void SkinData::Fields(lf::FieldVisitor& v) { v("skinList", skinList); }

const Background* BackgroundData::GetBackground(const std::string& name) const {
  for (const Background& b : backgroundList) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

void BackgroundData::Fields(lf::FieldVisitor& v) { v("backgroundList", backgroundList); }

}  // namespace linefall
