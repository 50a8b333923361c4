/*
 * Enters the service components and the shop's two data assets in the registry, all from one
 * function. Component and Data calls name just a type, while a Method call also ties a member
 * function to a text name.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/AdManager.h"
#include "game/services/AnalyticsDetail.h"
#include "game/services/AppUpdateManager.h"
#include "game/services/CloudServicesInit.h"
#include "game/services/InternetChecking.h"
#include "game/services/MoreBtns.h"
#include "game/services/NativeShare.h"
#include "game/services/SaveNotice.h"
#include "game/services/SceneHandler.h"
#include "game/services/ShopData.h"
#include "game/services/ShopDataManager.h"
#include "game/services/UserPermission.h"

namespace linefall {

void RegisterServiceTypes(lf::Registry& r) {
  r.Component<SceneHandler>();
  r.Component<ShopDataManager>();
  r.Data<SkinData>();
  r.Data<BackgroundData>();
  r.Component<MoreBtns>();
  // The text name is independent of the C++ identifier: renaming the member function alone leaves
  // the registered string as it was, and whatever refers to it by that string.
  r.Method<MoreBtns>("OnMoreBtns", &MoreBtns::OnMoreBtns);
  r.Component<AdManager>();
  r.Component<AppUpdateManager>();
  r.Method<AppUpdateManager>("OpenLink", &AppUpdateManager::OpenLink);
  r.Component<InternetChecking>();
  r.Method<InternetChecking>("Quit", &InternetChecking::Quit);
  r.Component<CloudServicesInit>();
  r.Component<AnalyticsDetail>();
  r.Component<SaveNotice>();
  r.Component<UserPermission>();
  r.Component<NativeShare>();
  r.Method<NativeShare>("ShareScreenshotWithText", &NativeShare::ShareScreenshotWithText);
}

}  // namespace linefall
