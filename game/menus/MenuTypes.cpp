/*
 * Tells the registry which menu components exist and which of their methods can be called by name.
 * Each component is entered before its methods. The compiler checks the method pointers but not
 * the strings, so a misspelt name still builds, and renaming a C++ method leaves its registered
 * name as it was.
 */
#include "game/menus/MenuTypes.h"

#include "game/menus/HomeSceneUIManager.h"
#include "game/menus/LevelHandler.h"
#include "game/menus/LevelSelectionUIHandler.h"
#include "game/menus/ShopButton.h"
#include "game/menus/ShopUIManager.h"
#include "game/menus/SplashSceneUIManager.h"

namespace linefall {

void RegisterMenuTypes(lf::Registry& r) {
  // Has no methods to register: the splash screen starts its own routine on the first frame and
  // offers no buttons.
  r.Component<SplashSceneUIManager>();
  r.Component<HomeSceneUIManager>();
  r.Method<HomeSceneUIManager>("OnPlayButtonClick", &HomeSceneUIManager::OnPlayButtonClick);
  r.Method<HomeSceneUIManager>("OnLevelSelectionButtonClick",
                               &HomeSceneUIManager::OnLevelSelectionButtonClick);
  r.Method<HomeSceneUIManager>("OnShopButtonClick", &HomeSceneUIManager::OnShopButtonClick);
  r.Method<HomeSceneUIManager>("OnSettingButtonClick", &HomeSceneUIManager::OnSettingButtonClick);
  r.Method<HomeSceneUIManager>("OnSettingPanelCloseButtonClick",
                               &HomeSceneUIManager::OnSettingPanelCloseButtonClick);
  r.Method<HomeSceneUIManager>("OnSFXButtonClick", &HomeSceneUIManager::OnSFXButtonClick);
  r.Method<HomeSceneUIManager>("OnMusicButtonClick", &HomeSceneUIManager::OnMusicButtonClick);
  r.Method<HomeSceneUIManager>("OnClearDataButtonClick",
                               &HomeSceneUIManager::OnClearDataButtonClick);
  r.Method<HomeSceneUIManager>("OnYesButtonClick", &HomeSceneUIManager::OnYesButtonClick);
  r.Method<HomeSceneUIManager>("OnNoButtonClick", &HomeSceneUIManager::OnNoButtonClick);
  r.Method<HomeSceneUIManager>("OnAboutButtonClick", &HomeSceneUIManager::OnAboutButtonClick);
  r.Method<HomeSceneUIManager>("OnAboutPanelOkayButtonClick",
                               &HomeSceneUIManager::OnAboutPanelOkayButtonClick);
  r.Method<HomeSceneUIManager>("OnExitPanelYesButtonClick",
                               &HomeSceneUIManager::OnExitPanelYesButtonClick);
  r.Method<HomeSceneUIManager>("OnExitPanelNoButtonClick",
                               &HomeSceneUIManager::OnExitPanelNoButtonClick);
  // The back key needs no entry here, since EveryFrame calls OnBackButtonClick directly.
  r.Component<LevelSelectionUIHandler>();
  r.Method<LevelSelectionUIHandler>("OnBackButtonClick",
                                    &LevelSelectionUIHandler::OnBackButtonClick);
  r.Method<LevelSelectionUIHandler>("OnShopButtonClick",
                                    &LevelSelectionUIHandler::OnShopButtonClick);
  // Registered without the On and Click of its neighbours, so a lookup has to use this exact form.
  r.Method<LevelSelectionUIHandler>("RatingButton", &LevelSelectionUIHandler::RatingButton);
  r.Component<LevelHandler>();
  r.Method<LevelHandler>("OnLevelButtonClick", &LevelHandler::OnLevelButtonClick);
  // SetCoinText stays out because the tiles call it from C++.
  r.Component<ShopUIManager>();
  r.Method<ShopUIManager>("BackButtonClick", &ShopUIManager::BackButtonClick);
  // One handler for each control a tile can show: buy, select and selected. The advert reward
  // arrives through the IAdProvider interface instead, so WatchAd_Success needs no name.
  r.Component<ShopButton>();
  r.Method<ShopButton>("OnCoinBuyButtonClick", &ShopButton::OnCoinBuyButtonClick);
  r.Method<ShopButton>("OnSelectButtonClick", &ShopButton::OnSelectButtonClick);
  r.Method<ShopButton>("OnSelectedButtonClick", &ShopButton::OnSelectedButtonClick);
}

}  // namespace linefall
