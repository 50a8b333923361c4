// The advert mediation SDK, as the game uses it: initialisation with an application key and
// advert kinds, interstitial and rewarded adverts that load, report readiness and show, a
// bottom banner, the pause notification, and events delivered on the main thread during a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lf {

enum class AdKind { RewardedVideo, Interstitial, Banner };
std::string ToString(AdKind kind);

enum class AdEvent {
  SdkInitializationCompleted,
  BannerLoaded,
  BannerLoadFailed,
  BannerClicked,
  BannerScreenPresented,
  BannerScreenDismissed,
  BannerLeftApplication,
  InterstitialReady,
  InterstitialLoadFailed,
  InterstitialOpened,
  InterstitialClicked,
  InterstitialShowSucceeded,
  InterstitialShowFailed,
  InterstitialClosed,
  RewardedOpened,
  RewardedClosed,
  RewardedAvailable,
  RewardedUnavailable,
  RewardedShowFailed,
  RewardedRewarded,
  RewardedClicked,
};
std::string ToString(AdEvent event);

// What an event carries: the advert's information, an error, or the rewarded placement.
struct AdEventArgs {
  std::string adUnit;
  std::string network;
  int errorCode = 0;
  std::string errorMessage;
  std::string placement;
  std::string rewardName;
  int rewardAmount = 0;
};

struct BannerSize {
  int width = 320, height = 50;  // the SDK's density-independent units
};
enum class BannerPosition { Bottom, Top };

class AdSdk {
 public:
  using Handler = std::function<void(const AdEventArgs&)>;
  virtual ~AdSdk() = default;

  // The name of the setting that holds the application key this SDK is initialised with: the
  // keys differ by target.
  virtual std::string KeySetting() const = 0;
  // Handlers are called on the main thread, in the order they were added for an event.
  virtual void On(AdEvent event, Handler handler) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void Init(const std::string& appKey, const std::vector<AdKind>& kinds) = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewarded() = 0;
  virtual bool IsRewardedAvailable() = 0;
  virtual void ShowRewarded() = 0;
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DestroyBanner() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  // A provider may choose its moment, as mediation SDKs do: it holds a shown interstitial for the
  // game's next natural break rather than put it up at once. True while one is held.
  virtual bool InterstitialHeld() const { return false; }
  // The game is at a natural break (the player leaves a finished level): a held interstitial
  // comes up now. Answers whether a full-screen advert came up.
  virtual bool NaturalBreak() { return false; }

  // Called once per frame on the main thread by the platform services: an SDK that raises
  // events of its own delivers them here.
  virtual void Pump() {}
};

}  // namespace lf
