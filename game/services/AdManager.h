// The game's one gateway to the advert SDK: initialises it, preloads an interstitial and a
// rewarded advert, shows the bottom banner, the interstitial after a win and rewarded adverts
// for a caller that waits for the reward.
#pragma once

#include <string>

#include "game/services/IAdProvider.h"
#include "platform/object/Behaviour.h"
#include "platform/sdk/AdSdk.h"

namespace linefall {

class AdManager final : public lf::Behaviour {
  LF_COMPONENT(AdManager)

 public:
  // The application key the SDK was initialised with: the setting the SDK names.
  std::string apiKey;
  // The provider waiting for the reward of the latest rewarded advert.
  lf::Ref<IAdProvider> ad;

  void LoadBanner();
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  // The player leaves a finished level: an interstitial the provider held for this moment
  // comes up.
  void NaturalBreak();
  void LoadRewarded();
  void ShowRewarded(IAdProvider& adProvider);
  // From a full-screen advert's show until it has closed (or failed to show): the advert, not
  // the screen below it, owns the player's input.
  bool FullScreenUp() const { return fullScreenUp_; }
  void InitializeAds();
  void SdkInitialized();

  void BannerOnAdLoadedEvent(const lf::AdEventArgs&) {}
  void BannerOnAdLoadFailedEvent(const lf::AdEventArgs&) {}
  void BannerOnAdClickedEvent(const lf::AdEventArgs&) {}
  void BannerOnAdScreenPresentedEvent(const lf::AdEventArgs&) {}
  void BannerOnAdScreenDismissedEvent(const lf::AdEventArgs&) {}
  void BannerOnAdLeftApplicationEvent(const lf::AdEventArgs&) {}
  void InterstitialOnAdReadyEvent(const lf::AdEventArgs&) {}
  void InterstitialOnAdLoadFailed(const lf::AdEventArgs&) {}
  void InterstitialOnAdOpenedEvent(const lf::AdEventArgs&) {}
  void InterstitialOnAdClickedEvent(const lf::AdEventArgs&) {}
  void InterstitialOnAdShowSucceededEvent(const lf::AdEventArgs&) {}
  void InterstitialOnAdShowFailedEvent(const lf::AdEventArgs&) { fullScreenUp_ = false; }
  void InterstitialOnAdClosedEvent(const lf::AdEventArgs&) { fullScreenUp_ = false; }
  void RewardedVideoOnAdOpenedEvent(const lf::AdEventArgs&) {}
  void RewardedVideoOnAdClosedEvent(const lf::AdEventArgs&) { fullScreenUp_ = false; }
  void RewardedVideoOnAdAvailable(const lf::AdEventArgs&) {}
  void RewardedVideoOnAdUnavailable(const lf::AdEventArgs&) {}
  void RewardedVideoOnAdShowFailedEvent(const lf::AdEventArgs&) { fullScreenUp_ = false; }
  void RewardedVideoOnAdRewardedEvent(const lf::AdEventArgs&);
  void RewardedVideoOnAdClickedEvent(const lf::AdEventArgs&) {}

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void OnActivate() override;
  void FirstFrame() override;
  void OnAppPause(bool paused) override;

  bool serving_ = false;
  bool registered_ = false;
  bool fullScreenUp_ = false;
};

}  // namespace linefall
