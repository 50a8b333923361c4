/*
 * Takes a shop tile between its locked, selectable and selected looks. SetData binds an item and
 * chooses the look from the stored choice and the purchase record. Paying coins and completing the
 * advert count both end in Purchased, which goes on to Select. Select stores the choice in
 * ShopDataManager and uses the tile reference kept by ShopUIManager to take the selected look off
 * the previous tile.
 */
#include "game/menus/ShopButton.h"
#include "game/services/MenuActions.h"

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/menus/ShopUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/ShopDataManager.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/tween/Tween.h"

namespace linefall {
namespace {

void SetActive(const lf::Ref<lf::GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}

}  // namespace

void ShopButton::Fields(lf::FieldVisitor& v) {
  v("coinText", coinText);
  v("theme", theme);
  v("selectObj", selectObj);
  v("selectedObj", selectedObj);
  v("selectedFlashEffect", selectedFlashEffect);
  v("buyObj", buyObj);
  v("lockFadeObj", lockFadeObj);
  v("selectedBg", selectedBg);
  v("unlockBg", unlockBg);
  v("bg", bg);
  v("noCoinAvailableObj", noCoinAvailableObj);
  v("coinIconObj", coinIconObj);
  v("adIconObj", adIconObj);
  v.State("name", name);
  v.State("totalCoin", totalCoin);
  v.State("adswatched", adswatched);
  v.State("byAds", byAds);
  v.State("noticeSequence", noticeSequence.Running());
}

// Expects one record; a skin wins if both are given, and with neither the tile's look is left
// alone. The pointers are kept, so the catalogue entries must outlive their use here.
void ShopButton::SetData(const Skin* skinRecord, const Background* backgroundRecord) {
  skin = skinRecord;
  background = backgroundRecord;
  if (skin) {
    name = skin->name;
    if (theme) theme->sprite = skin->skin;
    totalCoin = skin->price;
    byAds = skin->isAd;
  } else if (background) {
    name = background->name;
    if (theme) theme->sprite = background->background;
    totalCoin = background->price;
    byAds = background->isAd;
  } else {
    return;
  }
  if (byAds) adswatched = Constance::GetAdValue(name);
  SetActive(coinIconObj, !byAds);
  SetActive(adIconObj, byAds);

  ShopDataManager* data = world().Service<ShopDataManager>();
  ShopUIManager* shop = world().Service<ShopUIManager>();
  // Compares addresses, not names: the tile must be bound to the catalogue's own entry, because a
  // copy of it would never match.
  if (skin && data && data->CurrentSkin() == skin) {
    // Recorded so that the next selection knows which tile to change back.
    if (shop) shop->selectedSkinButton = this;
    UpdateSelectedButtonUI();
  } else if (background && data && data->CurrentBackground() == background) {
    if (shop) shop->selectedBackgroundButton = this;
    UpdateSelectedButtonUI();
  } else if (totalCoin != 0 && !Constance::IsBuy(name)) {
    // Reached only by an unowned item with a price; a price of 0 counts as owned without a
    // purchase record.
    UpdateBuyButtonUI();
  } else {
    UpdateSelectButtonUI();
  }
}

void ShopButton::OnCoinBuyButtonClick() {
  Click(world());
  if (byAds) {
    if (AdManager* ads = world().Service<AdManager>()) {
      // The tile passes itself as the receiver, so the count rises in WatchAd_Success and not
      // here.
      ads->ShowRewarded(*this);
      // The advert service loads one rewarded advert at its start; ask for the next at once, so
      // that an item needing several can be earned in one visit.
      ads->LoadRewarded();
    }
    return;
  }
  // Having exactly the price is enough: 100 points buy an item that costs 100.
  if (Constance::Points() >= totalCoin) {
    Constance::Buy(name, totalCoin);
    if (auto* shop = world().Service<ShopUIManager>()) shop->SetCoinText();
    Purchased();
    return;
  }
  // A press while the notice is up is ignored, so its two seconds do not start again.
  if (!noticeSequence.Running()) noticeSequence = StartRoutine(ShowNoCoinAvailable());
}

lf::Routine ShopButton::ShowNoCoinAvailable() {
  SetActive(noCoinAvailableObj, true);
  co_await lf::Seconds(NOTICE_TIME);
  SetActive(noCoinAvailableObj, false);
}

bool ShopButton::NoticeShowing() const {
  return noCoinAvailableObj && noCoinAvailableObj->ActiveSelf();
}

void ShopButton::HideNotice() {
  // A routine left waiting would still count as running and block a new notice until its time was
  // up.
  noticeSequence.Stop();
  SetActive(noCoinAvailableObj, false);
}

void ShopButton::WatchAd_Success() {
  ++adswatched;
  // Stored after each advert, so SetData can pick up a partial count when the shop is opened
  // again.
  Constance::SetAdValue(name, adswatched);
  ShowAdCount();
  CheckAdReward();
}

// The advert service never reports a failure; a tile that hears nothing stays as it is.
void ShopButton::WatchAd_Failed() {}

void ShopButton::CheckAdReward() {
  // With a price of 3, counts 1 and 2 stop here and 3 unlocks the item.
  if (adswatched < totalCoin) return;
  Constance::SetBuy(name);
  Purchased();
}

void ShopButton::Purchased() {
  PlaySound(world(), SFXType::StarCollect);
  lf::Transform& tile = transform();
  lf::Tween::Scale(tile, lf::Vector3::One() * PURCHASE_POP, PURCHASE_POP_TIME).OnComplete([&tile] {
    lf::Tween::Scale(tile, lf::Vector3::One(), PURCHASE_POP_TIME);
  });
  Select();
}

void ShopButton::OnSelectButtonClick() {
  Click(world());
  Select();
}

void ShopButton::Select() {
  ShopDataManager* data = world().Service<ShopDataManager>();
  ShopUIManager* shop = world().Service<ShopUIManager>();
  // Both services are required before anything is written, so the stored choice and the tiles
  // cannot drift apart.
  if (!data || !shop) return;
  // Will point at the shop's slot for this kind of item, so choosing a skin leaves the chosen
  // background alone.
  lf::Ref<ShopButton>* chosen = nullptr;
  if (skin) {
    data->CurrentSkin(*skin);
    chosen = &shop->selectedSkinButton;
  } else if (background) {
    data->CurrentBackground(*background);
    chosen = &shop->selectedBackgroundButton;
  } else {
    return;
  }
  // The old tile is changed back before the slot is overwritten, as the slot is the only link to
  // it. Selecting the same tile again skips this.
  if (*chosen && chosen->get() != this) (*chosen)->UpdateSelectButtonUI();
  *chosen = this;
  UpdateSelectedButtonUI();
}

void ShopButton::OnSelectedButtonClick() { Click(world()); }

void ShopButton::UpdateBuyButtonUI() {
  ShowState(unlockBg, false, true, false, false, true);
  if (!coinText) return;
  if (byAds) {
    ShowAdCount();
  } else {
    coinText->text = std::to_string(totalCoin);
  }
}

void ShopButton::UpdateSelectButtonUI() { ShowState(unlockBg, false, false, false, true, false); }

void ShopButton::UpdateSelectedButtonUI() {
  ShowState(selectedBg, true, false, true, false, false);
}

// Sets every part on each call, so no state has to undo the one before it.
void ShopButton::ShowState(const lf::Sprite* face, bool flash, bool lock, bool chosen, bool select,
                           bool buy) {
  if (bg) bg->sprite = face;
  SetActive(selectedFlashEffect, flash);
  SetActive(lockFadeObj, lock);
  SetActive(selectedObj, chosen);
  SetActive(selectObj, select);
  SetActive(buyObj, buy);
}

void ShopButton::ShowAdCount() {
  if (coinText) coinText->text = std::to_string(adswatched) + "/" + std::to_string(totalCoin);
}

}  // namespace linefall
