// The desktop advert provider: house adverts on game time, with the behaviour of a mediation SDK
// as the game sees it. Settings shape it (read when a load or show begins): ads.loadSeconds
// (until a load answers), ads.fill (false: every load answers "no fill"),
// ads.interstitialSeconds (until an interstitial's close control works), ads.rewardedSeconds
// (until a rewarded advert pays and closes), ads.houseLink (the page a tap on the banner opens),
// and the interstitial's pacing (read when the game
// asks for one): ads.interstitialFirstWin and ads.interstitialPacingSeconds. What the player sees
// is an AdPresenter's business.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sdk/AdSdk.h"

namespace lf {

// Puts the adverts before the player. Called on the main thread only. A drawn presenter shows
// interface objects over the game with the sprites "ad_banner" (640x100: the 320x50 banner at
// two pixels per unit), "ad_interstitial" and "ad_rewarded" (1080x1920, the whole screen).
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  // `size` is in the SDK's density-independent units; `open` is the banner's tap, which opens
  // the advertised page. Called again for a banner that is up when it is reloaded.
  virtual void ShowBanner(BannerSize size, BannerPosition position, std::function<void()> open) = 0;
  virtual void HideBanner() = 0;

  // A full-screen advert covers the game. `seconds`: for an interstitial, until its close
  // control works; for a rewarded advert, until it pays (its close control works at once, and
  // closing before then forfeits the reward). `close` is that control: it answers whether the
  // advert closed (HideFullScreen has run by then). It may be called from inside Countdown;
  // after HideFullScreen it does nothing.
  virtual void ShowFullScreen(AdKind kind, double seconds, std::function<bool()> close) = 0;
  // Once per frame while a full-screen advert is up: the seconds left, 0 once they have run.
  virtual void Countdown(double secondsLeft) = 0;
  virtual void HideFullScreen() = 0;
};

// Draws nothing. Nobody can press close, so a full-screen advert closes itself once its time has
// run.
class HeadlessAdPresenter final : public AdPresenter {
 public:
  void ShowBanner(BannerSize, BannerPosition, std::function<void()>) override {}
  void HideBanner() override {}
  void ShowFullScreen(AdKind, double, std::function<bool()> close) override;
  void Countdown(double secondsLeft) override;
  void HideFullScreen() override { close_ = nullptr; }

 private:
  std::function<bool()> close_;
};

// Every event is queued and delivered from Pump(), never from inside the call that caused it.
// A load answers (ready or failed) ads.loadSeconds after it was asked; one asked while another
// is under way joins it, one asked while an advert of its kind is ready is answered "ready" at
// the next Pump. Loads before Init fail. A load's readiness changes only in Pump, together with
// its event. OnApplicationPause(true) stops every countdown until OnApplicationPause(false).
//
// Interstitials are paced as a mediation SDK paces them, so that the first wins are seen. The
// game's show opportunity is the first readiness ask or show request after an interstitial load
// request: the game loads one as a level starts and asks for it as the level is won, so its
// opportunities are its wins, however often it asks in between. Before opportunity number
// ads.interstitialFirstWin, and for ads.interstitialPacingSeconds of provider time after an
// interstitial was shown, a loaded interstitial is "not ready" (a show request fails as capped)
// and stays loaded for the next opportunity.
//
// The game asks for its interstitial the instant a level is won; the provider holds it for the
// natural break that follows (the player leaving the win panel), so that the win, its panel and
// its stars are seen first. A held interstitial that meets no break before the next load request
// (the next level started some other way) is let go, still loaded, and pacing is not started.
class DesktopAdSdk final : public AdSdk {
 public:
  // `gameTime`: seconds of game time; the engine's clock when none is given.
  explicit DesktopAdSdk(std::function<double()> gameTime = {});
  ~DesktopAdSdk() override;

  // The desktop and the browser go by the phone's key, which is the one every build sets.
  std::string KeySetting() const override { return "androidApiKey"; }
  void On(AdEvent event, Handler handler) override;
  void ValidateIntegration() override {}
  void Init(const std::string& appKey, const std::vector<AdKind>& kinds) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  void LoadRewarded() override;
  bool IsRewardedAvailable() override;
  void ShowRewarded() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DestroyBanner() override;
  void OnApplicationPause(bool paused) override;
  bool InterstitialHeld() const override { return interstitialHeld_; }
  bool NaturalBreak() override;
  void Pump() override;

  // Hands what is up (banner, full-screen advert) over to `presenter`.
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  // The full-screen advert's close control, as a presenter calls it.
  bool CloseFullScreen();
  // The banner's tap, as a presenter calls it: the advertised page (ads.houseLink) opens, and the
  // game hears that the banner was clicked and left the application.
  void OpenBanner();
  bool BannerShown() const { return bannerShown_; }
  bool FullScreenShown() const { return showing_.has_value(); }

 private:
  enum class Slot { Empty, Loading, Ready };
  struct Loader {
    Slot slot = Slot::Empty;
    double due = 0;
    bool fill = true;
    bool answerPending = false;  // a load asked while ready: the ready event is owed
  };
  struct Showing {
    AdKind kind;
    double start, seconds;
    std::uint64_t id;
  };

  // Brings the provider's time up to the clock (unless paused).
  double Sync();
  void StartLoad(Loader& loader);
  void Advance();
  void Answer(Loader& loader, AdKind kind);
  void Show(AdKind kind, Loader& loader);
  // Counts the current show opportunity, if it is not counted yet; true while pacing holds the
  // interstitial back.
  bool InterstitialCapped();
  void PresentBanner();
  void PresentFullScreen();
  double SecondsLeft() const;
  void Queue(AdEvent event, AdEventArgs args);
  void Deliver();

  std::function<double()> gameTime_;
  std::unique_ptr<AdPresenter> presenter_;
  std::map<AdEvent, std::vector<Handler>> handlers_;
  std::vector<std::pair<AdEvent, AdEventArgs>> queue_;

  double elapsed_ = 0;  // provider time: game time minus the paused stretches
  double pausedSeconds_ = 0;
  std::optional<double> lastClock_;
  bool paused_ = false;
  bool initCalled_ = false, initAnswerPending_ = false;

  Loader interstitial_, rewarded_, banner_;
  BannerSize bannerSize_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool bannerShown_ = false;
  std::optional<Showing> showing_;
  std::uint64_t nextShowId_ = 1;

  int opportunities_ = 0;
  bool opportunityOpen_ = false;  // a load was asked since the last opportunity was counted
  bool interstitialHeld_ = false;
  std::optional<double> lastInterstitialShown_;
};

}  // namespace lf
