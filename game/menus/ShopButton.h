// One tile of the shop: an item's art and price. A tile is locked (it offers to buy), owned (it
// offers to select) or the chosen one; it takes coins, or counts the rewarded adverts watched
// towards the item, shows the short not-enough-coins notice, and selects. The tile is the receiver
// of the rewarded advert it starts.
#pragma once

#include <string>

#include "game/services/IAdProvider.h"
#include "game/services/ShopData.h"
#include "platform/object/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace linefall {

class ShopButton final : public lf::Behaviour, public IAdProvider {
  LF_COMPONENT(ShopButton)

 public:
  static constexpr float NOTICE_TIME = 2.0f;  // seconds the not-enough-coins notice shows
  // A bought tile pops to this scale and back, over these seconds each way.
  static constexpr float PURCHASE_POP = 1.15f;
  static constexpr float PURCHASE_POP_TIME = 0.15f;

  std::string name;
  int totalCoin = 0;  // coins to pay, or adverts to watch for an advert item
  int adswatched = 0;
  bool byAds = false;
  lf::Ref<lf::Text> coinText;
  lf::Ref<lf::Image> theme;
  lf::Ref<lf::GameObject> selectObj;
  lf::Ref<lf::GameObject> selectedObj;
  lf::Ref<lf::GameObject> selectedFlashEffect;
  lf::Ref<lf::GameObject> buyObj;
  lf::Ref<lf::GameObject> lockFadeObj;
  const lf::Sprite* selectedBg = nullptr;
  const lf::Sprite* unlockBg = nullptr;
  lf::Ref<lf::Image> bg;
  lf::Ref<lf::GameObject> noCoinAvailableObj;
  // The buy control's mark: a coin for a coin item, an advert for an advert item.
  lf::Ref<lf::GameObject> coinIconObj;
  lf::Ref<lf::GameObject> adIconObj;
  lf::RoutineHandle noticeSequence;
  const Skin* skin = nullptr;
  const Background* background = nullptr;

  void SetData(const Skin* skin, const Background* background);

  void OnCoinBuyButtonClick();
  void OnSelectButtonClick();
  void OnSelectedButtonClick();

  void WatchAd_Success() override;
  void WatchAd_Failed() override;

  void CheckAdReward();
  void UpdateBuyButtonUI();
  void UpdateSelectButtonUI();
  void UpdateSelectedButtonUI();
  lf::Routine ShowNoCoinAvailable();
  // Whether the notice shows, and taking it away before its time (the back key).
  bool NoticeShowing() const;
  // Bought, with coins or with the last advert it needed: the tile pops with a chime and the item
  // is put on at once.
  void Purchased();
  void HideNotice();

  void Fields(lf::FieldVisitor& v) override;

 private:
  // The six things every state switches.
  void ShowState(const lf::Sprite* face, bool flash, bool lock, bool chosen, bool select, bool buy);
  void ShowAdCount();
  // Puts the tile's item on, and moves the chosen state of its kind over to this tile.
  void Select();
};

}  // namespace linefall
