/*
 * Stands between the game and the advert SDK. The serving manager registers its event handlers,
 * then initialises the SDK, and the completion event starts the first interstitial and rewarded
 * loads. Loads wait in InternetChecking for a connection, while shows go straight to the SDK and
 * only leave a log line if no advert is ready. Two members link a show to the events that answer
 * it: the full-screen flag, lowered on close or failure, and the provider waiting for a reward.
 */
#include "game/services/AdManager.h"

#include "game/services/InternetChecking.h"
#include "platform/app/Settings.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {
namespace {

// LoadBanner and DestroyBanner must use the same name, since it identifies the waiting load to
// forget.
constexpr const char* kBannerLoad = "banner load";

// Can be null, so each caller tests the result before using it.
lf::AdSdk* Sdk() { return lf::PlatformServices::Current().ads.get(); }

}  // namespace

// A manager whose claim fails registers no handlers, does not start the SDK on its first frame and
// passes on no pauses.
void AdManager::OnCreate() { serving_ = lf::ClaimService(*this); }

void AdManager::OnActivate() {
  lf::AdSdk* sdk = Sdk();
  // Activation can come more than once, and a second set of handlers would receive every event
  // twice. With no SDK the flag stays false, so a later activation tries again.
  if (!serving_ || registered_ || !sdk) return;
  registered_ = true;
  // Handlers stay for the run; a reference keeps a call from reaching a manager that is gone.
  auto on = [sdk, self = lf::Ref<AdManager>(this)](
                lf::AdEvent event, void (AdManager::*handler)(const lf::AdEventArgs&)) {
    sdk->On(event, [self, handler](const lf::AdEventArgs& args) {
      if (self) (self.get()->*handler)(args);
    });
  };
  using E = lf::AdEvent;
  // Registered apart from the rest because SdkInitialized takes no event arguments.
  sdk->On(E::SdkInitializationCompleted, [self = lf::Ref<AdManager>(this)](const lf::AdEventArgs&) {
    if (self) self->SdkInitialized();
  });
  on(E::BannerLoaded, &AdManager::BannerOnAdLoadedEvent);
  on(E::BannerLoadFailed, &AdManager::BannerOnAdLoadFailedEvent);
  on(E::BannerClicked, &AdManager::BannerOnAdClickedEvent);
  on(E::BannerScreenPresented, &AdManager::BannerOnAdScreenPresentedEvent);
  on(E::BannerScreenDismissed, &AdManager::BannerOnAdScreenDismissedEvent);
  on(E::BannerLeftApplication, &AdManager::BannerOnAdLeftApplicationEvent);
  on(E::InterstitialReady, &AdManager::InterstitialOnAdReadyEvent);
  on(E::InterstitialLoadFailed, &AdManager::InterstitialOnAdLoadFailed);
  on(E::InterstitialOpened, &AdManager::InterstitialOnAdOpenedEvent);
  on(E::InterstitialClicked, &AdManager::InterstitialOnAdClickedEvent);
  on(E::InterstitialShowSucceeded, &AdManager::InterstitialOnAdShowSucceededEvent);
  on(E::InterstitialShowFailed, &AdManager::InterstitialOnAdShowFailedEvent);
  on(E::InterstitialClosed, &AdManager::InterstitialOnAdClosedEvent);
  on(E::RewardedOpened, &AdManager::RewardedVideoOnAdOpenedEvent);
  on(E::RewardedClosed, &AdManager::RewardedVideoOnAdClosedEvent);
  on(E::RewardedAvailable, &AdManager::RewardedVideoOnAdAvailable);
  on(E::RewardedUnavailable, &AdManager::RewardedVideoOnAdUnavailable);
  on(E::RewardedShowFailed, &AdManager::RewardedVideoOnAdShowFailedEvent);
  on(E::RewardedRewarded, &AdManager::RewardedVideoOnAdRewardedEvent);
  on(E::RewardedClicked, &AdManager::RewardedVideoOnAdClickedEvent);
}

void AdManager::FirstFrame() {
  // The handlers have to be in place before this, because the completion event is what starts the
  // first loads.
  if (serving_) InitializeAds();
}

void AdManager::OnAppPause(bool paused) {
  if (lf::AdSdk* sdk = Sdk(); sdk && serving_) sdk->OnApplicationPause(paused);
}

void AdManager::InitializeAds() {
  lf::AdSdk* sdk = Sdk();
  if (!sdk) return;
  apiKey = lf::Settings::Current().String(sdk->KeySetting());
  sdk->ValidateIntegration();
  sdk->Init(apiKey, {lf::AdKind::RewardedVideo, lf::AdKind::Interstitial, lf::AdKind::Banner});
}

// Preloads the two full-screen kinds; the banner waits until LoadBanner is called.
void AdManager::SdkInitialized() {
  lf::Log::Info("Sdk in initialized!!");
  LoadInterstitial();
  LoadRewarded();
}

// The loads wait for a connection; the SDK is looked up when one runs, since a load can wait
// through scene changes.
void AdManager::LoadBanner() {
  InternetChecking::WhenOnline(world(), kBannerLoad, [] {
    if (lf::AdSdk* sdk = Sdk()) sdk->LoadBanner({320, 50}, lf::BannerPosition::Bottom);
  });
}

void AdManager::DestroyBanner() {
  // A banner still waiting for the network would come up over the screen that let it go.
  InternetChecking::Forget(world(), kBannerLoad);
  if (lf::AdSdk* sdk = Sdk()) sdk->DestroyBanner();
}

void AdManager::LoadInterstitial() {
  InternetChecking::WhenOnline(world(), "interstitial load", [] {
    if (lf::AdSdk* sdk = Sdk()) sdk->LoadInterstitial();
  });
}

void AdManager::ShowInterstitial() {
  lf::AdSdk* sdk = Sdk();
  if (sdk && sdk->IsInterstitialReady()) {
    sdk->ShowInterstitial();
    // A held interstitial is not on screen yet, so the flag stays down until NaturalBreak brings
    // the advert up.
    fullScreenUp_ = !sdk->InterstitialHeld();
  } else {
    lf::Log::Info("interstitial not ready!!");
  }
}

void AdManager::NaturalBreak() {
  // Raises the flag only if an advert came up; otherwise the flag keeps its value.
  if (lf::AdSdk* sdk = Sdk(); sdk && sdk->NaturalBreak()) fullScreenUp_ = true;
}

void AdManager::LoadRewarded() {
  InternetChecking::WhenOnline(world(), "rewarded load", [] {
    if (lf::AdSdk* sdk = Sdk()) sdk->LoadRewarded();
  });
}

void AdManager::ShowRewarded(IAdProvider& adProvider) {
  // Set before the show, so a reward reported during the call finds its receiver. There is one
  // slot, and a later caller replaces the earlier one.
  ad = &adProvider;
  lf::AdSdk* sdk = Sdk();
  if (sdk && sdk->IsRewardedAvailable()) {
    // Raised before the show call, so a close or failure reported from within it still leaves the
    // flag down.
    fullScreenUp_ = true;
    sdk->ShowRewarded();
  } else {
    lf::Log::Info("rewarded not ready!!");
  }
}

void AdManager::RewardedVideoOnAdRewardedEvent(const lf::AdEventArgs&) {
  // A reward with nobody waiting for it (the tile has gone with its scene) is dropped.
  if (IAdProvider* provider = ad.get()) {
    // Cleared before the callback: a repeated reward event then finds nobody, and a provider that
    // asks for another advert from inside the callback keeps its new place.
    ad = nullptr;
    provider->WatchAd_Success();
  }
}

void AdManager::Fields(lf::FieldVisitor& v) {
  // The keys are settings, not content, and stay out of the dump.
  v.State("ad", ad);
  v.State("fullScreenUp", fullScreenUp_);
}

}  // namespace linefall
