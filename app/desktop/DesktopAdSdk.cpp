/*
 * Simulates an advert network on game time: loads finish after a set delay, full-screen adverts
 * run for a set time, and results come back as queued events. Pump drives it by updating provider
 * time, settling loads and the running advert, and then delivering events. Each advert kind has
 * its own Loader, but there is a single `showing_`, so two full-screen adverts cannot overlap. A
 * requested interstitial is held until NaturalBreak shows it, a rewarded advert shows at once, and
 * a banner goes up as soon as its load is filled.
 */
#include "app/desktop/DesktopAdSdk.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/time/Time.h"

namespace lf {
namespace {

// Frame times are sums of steps: a due time within this of the frame's time is met.
constexpr double kTimeSlack = 1e-9;
constexpr const char* kNetwork = "house";
constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

// The codes a mediation SDK reports for these failures, so that a log reads familiarly.
constexpr int kNotInitialised = 508;
constexpr int kNoFill = 509;
constexpr int kShowFailed = 520;
constexpr int kCapped = 524;

std::string AdUnit(AdKind kind) {
  switch (kind) {
    case AdKind::RewardedVideo:
      return "rewarded_video";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Banner:
      return "banner";
  }
  return {};
}

AdEventArgs Info(AdKind kind) {
  AdEventArgs args;
  args.adUnit = AdUnit(kind);
  args.network = kNetwork;
  return args;
}

AdEventArgs Error(AdKind kind, int code, std::string message) {
  AdEventArgs args = Info(kind);
  args.errorCode = code;
  args.errorMessage = std::move(message);
  return args;
}

// A negative setting counts as zero, so a due time cannot lie before the moment of asking.
double SettingSeconds(std::string_view name) {
  return std::max(0.0, Settings::Current().Number(name));
}

}  // namespace

void HeadlessAdPresenter::ShowFullScreen(AdKind, double, std::function<bool()> close) {
  close_ = std::move(close);
}

// Stands in for the player's tap. If the close is refused, close_ stays set and the next call
// tries again.
void HeadlessAdPresenter::Countdown(double secondsLeft) {
  // A copy is called: a successful close runs HideFullScreen, which drops close_.
  if (secondsLeft > 0 || !close_) return;
  auto close = close_;
  close();
}

// The fallback looks up the current clock on each call, not once at construction.
DesktopAdSdk::DesktopAdSdk(std::function<double()> gameTime)
    : gameTime_(gameTime ? std::move(gameTime) : [] { return Clock::Current().Now(); }),
      presenter_(std::make_unique<HeadlessAdPresenter>()) {}

DesktopAdSdk::~DesktopAdSdk() = default;

// Time since the last Sync counts as paused if paused_ is set now. With a pause at clock 10 and a
// resume at 25, the resume adds 15 to pausedSeconds_, so elapsed_ stays at 10. The max keeps a
// clock that steps back from shrinking the paused total.
double DesktopAdSdk::Sync() {
  const double now = gameTime_();
  if (paused_ && lastClock_) pausedSeconds_ += std::max(0.0, now - *lastClock_);
  lastClock_ = now;
  elapsed_ = now - pausedSeconds_;
  return elapsed_;
}

void DesktopAdSdk::On(AdEvent event, Handler handler) {
  handlers_[event].push_back(std::move(handler));
}

// Only the first call counts. Loads are accepted from here on, without waiting for the completion
// event that the next Pump queues.
void DesktopAdSdk::Init(const std::string&, const std::vector<AdKind>&) {
  if (initCalled_) return;
  initCalled_ = true;
  initAnswerPending_ = true;
}

// The settings are copied into the loader now, so changing them does not affect a load under way.
// Asked at 12 with a delay of 1.5, the load is due at 13.5.
void DesktopAdSdk::StartLoad(Loader& loader) {
  const double now = Sync();
  if (loader.slot == Slot::Ready) {
    loader.answerPending = true;
    return;
  }
  if (loader.slot == Slot::Loading) return;
  loader.slot = Slot::Loading;
  loader.due = now + SettingSeconds("ads.loadSeconds");
  loader.fill = Settings::Current().Bool("ads.fill");
}

void DesktopAdSdk::LoadInterstitial() {
  if (!initCalled_) {
    Queue(AdEvent::InterstitialLoadFailed,
          Error(AdKind::Interstitial, kNotInitialised, "Init has not been called"));
    return;
  }
  // A flag and not a count: several loads before the game asks still make one opportunity.
  opportunityOpen_ = true;
  interstitialHeld_ = false;
  StartLoad(interstitial_);
}

void DesktopAdSdk::LoadRewarded() {
  if (!initCalled_) {
    Queue(AdEvent::RewardedUnavailable, Info(AdKind::RewardedVideo));
    return;
  }
  StartLoad(rewarded_);
}

void DesktopAdSdk::LoadBanner(BannerSize size, BannerPosition position) {
  if (!initCalled_) {
    Queue(AdEvent::BannerLoadFailed,
          Error(AdKind::Banner, kNotInitialised, "Init has not been called"));
    return;
  }
  bannerSize_ = size;
  bannerPosition_ = position;
  // A banner that is up stays up while its replacement loads.
  StartLoad(banner_);
}

// Clearing the loader also cancels a banner load under way, so that banner will not appear later.
void DesktopAdSdk::DestroyBanner() {
  banner_ = {};
  if (!bannerShown_) return;
  bannerShown_ = false;
  presenter_->HideBanner();
}

// If ads.interstitialFirstWin is 3, opportunities 1 and 2 are capped and the third is the first to
// pass. After that, an advert shown at 100 with a pacing of 60 caps requests until 160.
bool DesktopAdSdk::InterstitialCapped() {
  if (opportunityOpen_) {
    opportunityOpen_ = false;
    ++opportunities_;
  }
  if (opportunities_ < Settings::Current().Number("ads.interstitialFirstWin")) return true;
  return lastInterstitialShown_ &&
         Sync() + kTimeSlack <
             *lastInterstitialShown_ + SettingSeconds("ads.interstitialPacingSeconds");
}

bool DesktopAdSdk::IsInterstitialReady() {
  // Called before the slot is looked at, because the call also counts the opportunity; placed
  // behind the && it would be skipped whenever nothing is loaded.
  const bool capped = InterstitialCapped();
  return interstitial_.slot == Slot::Ready && !capped;
}

bool DesktopAdSdk::IsRewardedAvailable() { return rewarded_.slot == Slot::Ready; }

void DesktopAdSdk::ShowInterstitial() {
  const bool showable = !showing_ && interstitial_.slot == Slot::Ready;
  // The cap check stands first so that the opportunity is counted even when nothing can be shown.
  // Such a request falls through to Show, which queues the matching failure.
  if (InterstitialCapped() && showable) {
    Queue(AdEvent::InterstitialShowFailed,
          Error(AdKind::Interstitial, kCapped, "Interstitial capped by pacing"));
    return;
  }
  if (showable) {
    interstitialHeld_ = true;
    return;
  }
  Show(AdKind::Interstitial, interstitial_);
}

// While another advert is up the hold is kept for a later break. Pacing is not checked again,
// since the request passed it before being held.
bool DesktopAdSdk::NaturalBreak() {
  if (!interstitialHeld_ || showing_) return false;
  interstitialHeld_ = false;
  Show(AdKind::Interstitial, interstitial_);
  return showing_.has_value();
}

void DesktopAdSdk::ShowRewarded() { Show(AdKind::RewardedVideo, rewarded_); }

void DesktopAdSdk::Show(AdKind kind, Loader& loader) {
  const bool rewarded = kind == AdKind::RewardedVideo;
  const AdEvent failed = rewarded ? AdEvent::RewardedShowFailed : AdEvent::InterstitialShowFailed;
  if (showing_) {
    Queue(failed, Error(kind, kShowFailed, "An advert is already showing"));
    return;
  }
  if (loader.slot != Slot::Ready) {
    Queue(failed, Error(kind, kNoFill, "No ads to show"));
    return;
  }
  // Showing uses up the loaded advert, so another must be loaded before the next show.
  loader = {};
  const double seconds =
      SettingSeconds(rewarded ? "ads.rewardedSeconds" : "ads.interstitialSeconds");
  showing_ = Showing{kind, Sync(), seconds, nextShowId_++};
  if (rewarded) {
    AdEventArgs args = Info(kind);
    args.placement = kRewardedPlacement;
    Queue(AdEvent::RewardedOpened, args);
    Queue(AdEvent::RewardedUnavailable, args);
  } else {
    // Pacing runs from the moment the advert appears, not from the request or the close.
    lastInterstitialShown_ = showing_->start;
    Queue(AdEvent::InterstitialOpened, Info(kind));
    Queue(AdEvent::InterstitialShowSucceeded, Info(kind));
  }
  PresentFullScreen();
}

// The close control carries the id of its own advert, so one kept from an earlier advert answers
// false and leaves the current one up. Passing the time left, not the full length, lets
// SetPresenter call this midway.
void DesktopAdSdk::PresentFullScreen() {
  presenter_->ShowFullScreen(showing_->kind, SecondsLeft(), [this, id = showing_->id] {
    return showing_ && showing_->id == id && CloseFullScreen();
  });
}

// Needs showing_ to be set, and is only as fresh as the last Sync. A start of 20 with 5 seconds at
// elapsed 23 gives 2; a remainder below the slack becomes exactly 0, so callers can compare with
// zero.
double DesktopAdSdk::SecondsLeft() const {
  const double left = showing_->start + showing_->seconds - elapsed_;
  return left < kTimeSlack ? 0.0 : left;
}

// An interstitial refuses until its time has run. A rewarded advert closes at any time, but the
// reward is queued only by Advance, so closing early earns none.
bool DesktopAdSdk::CloseFullScreen() {
  if (!showing_) return false;
  Sync();
  const AdKind kind = showing_->kind;
  if (kind == AdKind::Interstitial && SecondsLeft() > 0) return false;
  // Cleared before the presenter hides the advert, so a close called from within HideFullScreen
  // finds nothing showing and answers false.
  showing_.reset();
  if (kind == AdKind::RewardedVideo) {
    AdEventArgs args = Info(kind);
    args.placement = kRewardedPlacement;
    Queue(AdEvent::RewardedClosed, args);
  } else {
    Queue(AdEvent::InterstitialClosed, Info(kind));
  }
  presenter_->HideFullScreen();
  return true;
}

void DesktopAdSdk::PresentBanner() {
  presenter_->ShowBanner(bannerSize_, bannerPosition_, [this] { OpenBanner(); });
}

void DesktopAdSdk::OpenBanner() {
  if (!bannerShown_) return;
  Queue(AdEvent::BannerClicked, Info(AdKind::Banner));
  Queue(AdEvent::BannerLeftApplication, Info(AdKind::Banner));
  Application::Current().OpenURL(Settings::Current().String("ads.houseLink"));
}

void DesktopAdSdk::OnApplicationPause(bool paused) {
  // Must come before paused_ changes, so that the stretch just ended is counted under the state it
  // ran in.
  Sync();
  paused_ = paused;
}

// The old presenter is cleared before it is replaced, and the new one takes over with the time
// that is left; no events are queued. `presenter` must not be null, as presenter_ is called
// without a check.
void DesktopAdSdk::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  if (bannerShown_) presenter_->HideBanner();
  if (showing_) presenter_->HideFullScreen();
  presenter_ = std::move(presenter);
  if (bannerShown_) PresentBanner();
  if (showing_) PresentFullScreen();
}

void DesktopAdSdk::Answer(Loader& loader, AdKind kind) {
  if (loader.slot == Slot::Ready && loader.answerPending) {
    loader.answerPending = false;
    Queue(kind == AdKind::Interstitial ? AdEvent::InterstitialReady : AdEvent::RewardedAvailable,
          Info(kind));
    return;
  }
  if (loader.slot != Slot::Loading || elapsed_ + kTimeSlack < loader.due) return;
  // Saved first because the reset on the next line puts fill back to true.
  const bool fill = loader.fill;
  loader = {};
  if (kind == AdKind::Banner) {
    if (!fill) {
      Queue(AdEvent::BannerLoadFailed, Error(kind, kNoFill, "No ads to show"));
      return;
    }
    // The banner's slot stays Empty after a fill, so the next LoadBanner starts a real load. A
    // failed reload returns above and leaves a banner that is already up in place.
    bannerShown_ = true;
    PresentBanner();
    Queue(AdEvent::BannerLoaded, Info(kind));
    return;
  }
  if (fill) loader.slot = Slot::Ready;
  if (kind == AdKind::Interstitial) {
    Queue(fill ? AdEvent::InterstitialReady : AdEvent::InterstitialLoadFailed,
          fill ? Info(kind) : Error(kind, kNoFill, "No ads to show"));
  } else {
    Queue(fill ? AdEvent::RewardedAvailable : AdEvent::RewardedUnavailable, Info(kind));
  }
}

void DesktopAdSdk::Advance() {
  if (initAnswerPending_) {
    initAnswerPending_ = false;
    Queue(AdEvent::SdkInitializationCompleted, {});
  }
  Answer(interstitial_, AdKind::Interstitial);
  Answer(rewarded_, AdKind::RewardedVideo);
  Answer(banner_, AdKind::Banner);
  if (!showing_) return;
  const double left = SecondsLeft();
  if (showing_->kind == AdKind::RewardedVideo && left <= 0) {
    AdEventArgs args = Info(AdKind::RewardedVideo);
    args.placement = kRewardedPlacement;
    args.rewardName = "Reward";
    args.rewardAmount = 1;
    // Queued before the close, so the game hears of the reward before it hears RewardedClosed.
    Queue(AdEvent::RewardedRewarded, args);
    CloseFullScreen();
    return;
  }
  // Reached with 0 for an interstitial whose time has run, which is what lets the headless
  // presenter close it.
  presenter_->Countdown(left);
}

void DesktopAdSdk::Queue(AdEvent event, AdEventArgs args) {
  queue_.emplace_back(event, std::move(args));
}

void DesktopAdSdk::Deliver() {
  // Handlers may call in again; what they cause waits for the next Pump.
  std::vector<std::pair<AdEvent, AdEventArgs>> events;
  // Swapping empties queue_ before a handler runs; a handler that queues an event would otherwise
  // grow the vector being looped over.
  events.swap(queue_);
  for (const auto& [event, args] : events) {
    auto found = handlers_.find(event);
    if (found == handlers_.end()) continue;
    // Copied because a handler may call On for the same event, which could move the list during
    // the loop. A handler added that way is first called for a later event.
    const std::vector<Handler> handlers = found->second;
    for (const auto& handler : handlers) handler(args);
  }
}

// Advance compares due times with the elapsed_ that Sync has just set, and what it queues goes out
// in this same call.
void DesktopAdSdk::Pump() {
  Sync();
  Advance();
  Deliver();
}

}  // namespace lf
