/*
 * Drives the desktop advert provider through scripted frames and compares the events it raises,
 * and their times, with expected lists. The table-driven tests own the clock: a frame first runs
 * the acts that are due and then calls Pump, the point where events come out. Two tests swap in a
 * presenter that records what it is told to draw, and the last runs the provider inside a real
 * engine. The provider works from the current Settings, so a test that builds its own makes them
 * current first and clears them at its end.
 */
#include "app/desktop/DesktopAdSdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Settings.h"
#include "platform/sdk/PlatformServices.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

// Quarter seconds add up exactly, so a due time is met at the frame it names.
constexpr double kFrame = 0.25;

// One scripted step of a timeline. The frame loop walks a case's acts with an index that only
// moves forward, so they must be listed by rising time; one listed after a later act would run
// late, and one due after `until` would not run.
struct Act {
  double at;
  // What the game does in that frame, before the frame's Pump; a non-empty answer is noted.
  std::function<std::string(DesktopAdSdk&)> run;
};

// The answer is noted at the press, ahead of the event that the frame's Pump brings: "6.75 closed"
// comes before "6.75 RewardedClosed". An interstitial refuses until its seconds have run, so one
// opened at 2 for 3 s refuses at 4.75, while a rewarded advert may be left early without paying.
std::string Closed(DesktopAdSdk& sdk) { return sdk.CloseFullScreen() ? "closed" : "close refused"; }

// Turns a provider method without arguments or result into an act. The member pointer is captured
// by copy because the act runs long after this function has returned.
std::function<std::string(DesktopAdSdk&)> Do(void (DesktopAdSdk::*call)()) {
  return [call](DesktopAdSdk& sdk) {
    (sdk.*call)();
    // An empty note keeps the act itself out of the timeline, so only the events it causes show up
    // there.
    return std::string();
  };
}

// Names all three kinds, so that one act serves every case. Loads asked for in the same frame are
// accepted although the completion event only comes with that frame's Pump; without this act they
// fail.
const auto kInit = [](DesktopAdSdk& sdk) {
  sdk.Init("key", {AdKind::RewardedVideo, AdKind::Interstitial, AdKind::Banner});
  return std::string();
};
// The outcome shows only as BannerLoaded or BannerLoadFailed. After DestroyBanner the banner has
// to load anew: asked for again at 3 with a load time of 1 s, it arrives at 4.
const auto kBanner = [](DesktopAdSdk& sdk) {
  sdk.LoadBanner({320, 50}, BannerPosition::Bottom);
  return std::string();
};
// Both flags go into one note, so a case can see that they change in Pump and not before it: at
// 1.5 the note still says neither is ready, although both loads fall due in that very frame.
const auto kReadiness = [](DesktopAdSdk& sdk) {
  return std::string(sdk.IsInterstitialReady() ? "interstitial ready" : "no interstitial") +
         (sdk.IsRewardedAvailable() ? ", rewarded ready" : ", no rewarded");
};
// A show request, then the natural break that puts a held interstitial up.
const auto kShow = [](DesktopAdSdk& sdk) {
  sdk.ShowInterstitial();
  // Without the break the request would only be held and nothing would open. If an advert is
  // already up, the request fails and the break adds nothing, as the second of the two shows at
  // 1.25 expects.
  sdk.NaturalBreak();
  return std::string();
};
// The result tells whether this break put an advert up, which separates a held interstitial from
// none held, even before any event is pumped.
const auto kBreak = [](DesktopAdSdk& sdk) {
  return std::string(sdk.NaturalBreak() ? "break: advert up" : "break: no advert");
};
// A level as the game plays it: an interstitial asked for as it starts, offered as it is won,
// and the player leaving the win panel at once.
const auto kLevelStart = Do(&DesktopAdSdk::LoadInterstitial);
// The win without leaving the panel: the advert stays held until a kBreak act. A new load in
// between ends the hold but keeps the advert, so it answers ready at once, a break then shows
// nothing, and the next win can hold it again.
const auto kWinOnly = [](DesktopAdSdk& sdk) {
  if (!sdk.IsInterstitialReady()) return std::string("not ready");
  sdk.ShowInterstitial();
  return std::string(sdk.InterstitialHeld() ? "held" : "not held");
};
const auto kWin = [](DesktopAdSdk& sdk) {
  // Asking first, as a caller should, means a win that is too early or too soon leaves "not ready"
  // in the timeline and no InterstitialShowFailed, since no show is requested.
  if (!sdk.IsInterstitialReady()) return std::string("not ready");
  sdk.ShowInterstitial();
  sdk.NaturalBreak();
  return std::string();
};
const auto kAskReady = [](DesktopAdSdk& sdk) {
  return std::string(sdk.IsInterstitialReady() ? "ready" : "not ready");
};
// The test's clock runs on and Pump is still called during a pause, so the provider itself has to
// leave the paused time out. A rewarded advert of 5 s opened at 2 and paused from 3 to 6 pays at
// 10: one second before the pause and four after it.
const auto kPause = [](DesktopAdSdk& sdk) {
  sdk.OnApplicationPause(true);
  return std::string();
};
const auto kResume = [](DesktopAdSdk& sdk) {
  sdk.OnApplicationPause(false);
  return std::string();
};

// One row of the table: its acts, the time of the last frame (included), and the whole timeline
// expected. The two trailing fields may be left out, which lets the first win show an advert and
// sets no pacing.
struct Case {
  const char* name;
  bool fill;
  std::vector<Act> acts;
  double until;
  // "<time> <event or note>", in order.
  std::vector<std::string> expected;
  // Counts levels in which an interstitial was asked for, not single asks; the next
  // LoadInterstitial begins a new one. With 3, the asks at 10 and 20 are refused and the one at 30
  // is granted.
  double firstWin = 1;
  // Measured from the moment an advert is shown, not from its close. Shown at 5 with 20 s of
  // pacing, an ask at 24.75 is still refused and one at 30 passes.
  double pacingSeconds = 0;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case. Without it
// a failure would print the struct's raw bytes instead of the case's name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DesktopAdSdkTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { Settings::SetCurrent(&settings); }
  // The current settings are a pointer to a member of this fixture, so it is cleared before the
  // fixture goes away.
  void TearDown() override { Settings::SetCurrent(nullptr); }

  Settings settings;
};

// A stream prints 5 as "5" and 4.75 as "4.75", the form the expected lists use; std::to_string
// would give "5.000000" and match none of them.
std::string At(double t, const std::string& what) {
  std::ostringstream line;
  line << t << " " << what;
  return line.str();
}

// The provider over a frame loop of its own: acts of a frame, then the frame's Pump.
TEST_P(DesktopAdSdkTest, FollowsItsTimeline) {
  const Case& c = GetParam();
  // Every duration is a whole number of quarter-second frames, so due times fall exactly on a
  // frame. Interstitials and rewarded adverts last 3 and 5 s, so a mix-up of the two would shift
  // the closing times.
  settings.Set("ads.loadSeconds", 1.0);
  settings.Set("ads.fill", c.fill);
  settings.Set("ads.interstitialSeconds", 3.0);
  settings.Set("ads.rewardedSeconds", 5.0);
  settings.Set("ads.interstitialFirstWin", c.firstWin);
  settings.Set("ads.interstitialPacingSeconds", c.pacingSeconds);

  double now = 0;
  // The clock reads `now` by reference, so setting that variable is all it takes to move the
  // provider's time. No presenter is set, which is why a full-screen advert here closes by itself.
  DesktopAdSdk sdk([&now] { return now; });
  std::vector<std::string> timeline;
  bool pumping = false;
  // Subscribes to the events by number, taking them to run without gaps from 0 to RewardedClicked.
  // An event added after that one would go unheard here until this bound is moved.
  for (int e = 0; e <= static_cast<int>(AdEvent::RewardedClicked); ++e) {
    const auto event = static_cast<AdEvent>(e);
    // `event` is captured by copy because it ends with each turn of the loop, while the clock, the
    // flag and the timeline are shared by all handlers.
    sdk.On(event, [&, event](const AdEventArgs&) {
      EXPECT_TRUE(pumping) << ToString(event) << " was raised outside Pump";
      timeline.push_back(At(now, ToString(event)));
    });
  }

  std::size_t next = 0;
  for (int frame = 0; frame * kFrame <= c.until; ++frame) {
    now = frame * kFrame;
    // Runs whatever has come due, in list order, so several acts can share one frame.
    for (; next < c.acts.size() && c.acts[next].at <= now; ++next) {
      if (std::string note = c.acts[next].run(sdk); !note.empty()) {
        timeline.push_back(At(now, note));
      }
    }
    pumping = true;
    sdk.Pump();
    pumping = false;
  }
  // Compares the whole list, so an extra, missing, late or reordered entry fails the case as well.
  EXPECT_EQ(timeline, c.expected);
}

// In these rows InterstitialReady means that an advert is loaded, while IsInterstitialReady also
// weighs the wins and the pacing. That is why a row can expect "10 InterstitialReady" and still
// "15 not ready". Case names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Timelines, DesktopAdSdkTest,
    ::testing::Values(
        Case{"ReadyAfterLoadSeconds",
             true,
             {{0, kInit},
              {0.5, Do(&DesktopAdSdk::LoadInterstitial)},
              {0.5, Do(&DesktopAdSdk::LoadRewarded)},
              {1.5, kReadiness},
              {1.75, kReadiness}},
             2,
             // Readiness changes in the frame's Pump, together with its event.
             {"0 SdkInitializationCompleted", "1.5 no interstitial, no rewarded",
              "1.5 InterstitialReady", "1.5 RewardedAvailable",
              "1.75 interstitial ready, rewarded ready"}},
        Case{"NoFillIsNeverReady",
             false,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadInterstitial)},
              {0, Do(&DesktopAdSdk::LoadRewarded)},
              {0, kBanner},
              {3, kReadiness},
              {3, Do(&DesktopAdSdk::ShowInterstitial)},
              {3, Do(&DesktopAdSdk::ShowRewarded)}},
             4,
             {"0 SdkInitializationCompleted", "1 InterstitialLoadFailed", "1 RewardedUnavailable",
              "1 BannerLoadFailed", "3 no interstitial, no rewarded", "3 InterstitialShowFailed",
              "3 RewardedShowFailed"}},
        Case{"LoadsBeforeInitFail",
             true,
             {{0, Do(&DesktopAdSdk::LoadInterstitial)},
              {0, Do(&DesktopAdSdk::LoadRewarded)},
              {0, kBanner},
              {2, kReadiness}},
             2,
             {"0 InterstitialLoadFailed", "0 RewardedUnavailable", "0 BannerLoadFailed",
              "2 no interstitial, no rewarded"}},
        Case{"RewardedPaysAfterItsSecondsThenCloses",
             true,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadRewarded)},
              {2, Do(&DesktopAdSdk::ShowRewarded)}},
             9,
             {"0 SdkInitializationCompleted", "1 RewardedAvailable", "2 RewardedOpened",
              "2 RewardedUnavailable", "7 RewardedRewarded", "7 RewardedClosed"}},
        Case{"RewardedClosedEarlyPaysNothing",
             true,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadRewarded)},
              {2, Do(&DesktopAdSdk::ShowRewarded)},
              {6.75, Closed}},
             9,
             {"0 SdkInitializationCompleted", "1 RewardedAvailable", "2 RewardedOpened",
              "2 RewardedUnavailable", "6.75 closed", "6.75 RewardedClosed"}},
        Case{"InterstitialClosesOnlyAfterItsSeconds",
             true,
             {{0, kInit}, {0, Do(&DesktopAdSdk::LoadInterstitial)}, {2, kShow}, {4.75, Closed}},
             6,
             // Headless: nobody presses close, so it closes itself when its seconds have run.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 InterstitialOpened",
              "2 InterstitialShowSucceeded", "4.75 close refused", "5 InterstitialClosed"}},
        Case{"AShowUsesTheAdvertUp",
             true,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadInterstitial)},
              {1.25, kShow},
              {1.25, kReadiness},
              {1.25, kShow},
              {5, Do(&DesktopAdSdk::ShowInterstitial)},
              {5, Do(&DesktopAdSdk::LoadInterstitial)}},
             6,
             {"0 SdkInitializationCompleted", "1 InterstitialReady",
              "1.25 no interstitial, no rewarded", "1.25 InterstitialOpened",
              "1.25 InterstitialShowSucceeded", "1.25 InterstitialShowFailed",
              "4.25 InterstitialClosed", "5 InterstitialShowFailed", "6 InterstitialReady"}},
        Case{"ALoadWhileReadyAnswersAtOnceAndOneUnderWayIsJoined",
             true,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadInterstitial)},
              {0.5, Do(&DesktopAdSdk::LoadInterstitial)},
              {2, Do(&DesktopAdSdk::LoadInterstitial)}},
             3,
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 InterstitialReady"}},
        Case{"PauseStopsTheCountdowns",
             true,
             {{0, kInit},
              {0, Do(&DesktopAdSdk::LoadRewarded)},
              {2, Do(&DesktopAdSdk::ShowRewarded)},
              {3, kPause},
              {3, Do(&DesktopAdSdk::LoadInterstitial)},
              {6, kResume}},
             12,
             {"0 SdkInitializationCompleted", "1 RewardedAvailable", "2 RewardedOpened",
              "2 RewardedUnavailable", "7 InterstitialReady", "10 RewardedRewarded",
              "10 RewardedClosed"}},
        Case{"NoInterstitialBeforeTheThirdWin",
             true,
             {{0, kInit},
              {0, kLevelStart},
              {10, kWin},
              {11, kLevelStart},
              {20, kWin},
              {21, kLevelStart},
              {30, kWin}},
             34,
             // The advert loaded for the first level waits, loaded, for the third win.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "10 not ready",
              "11 InterstitialReady", "20 not ready", "21 InterstitialReady",
              "30 InterstitialOpened", "30 InterstitialShowSucceeded", "33 InterstitialClosed"},
             3,
             90},
        Case{"AsksWithinOneLevelAreOneOpportunity",
             true,
             {{0, kInit},
              {0, kLevelStart},
              {2, kAskReady},
              {3, kAskReady},
              {4, kAskReady},
              {5, Do(&DesktopAdSdk::ShowInterstitial)},
              {6, kLevelStart},
              {8, kWin}},
             12,
             // Polling does not use up the wins; a show request counts like an ask.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 not ready", "3 not ready",
              "4 not ready", "5 InterstitialShowFailed", "6 InterstitialReady",
              "8 InterstitialOpened", "8 InterstitialShowSucceeded", "11 InterstitialClosed"},
             2,
             90},
        Case{"AtMostOneInterstitialPerPacingSeconds",
             true,
             {{0, kInit},
              {0, kLevelStart},
              {5, kWin},
              {9, kLevelStart},
              {15, kWin},
              {16, kLevelStart},
              {24.75, kWin},
              {25, kLevelStart},
              {30, kWin}},
             34,
             // Paced from the show at 5: not ready again until 25.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "5 InterstitialOpened",
              "5 InterstitialShowSucceeded", "8 InterstitialClosed", "10 InterstitialReady",
              "15 not ready", "16 InterstitialReady", "24.75 not ready", "25 InterstitialReady",
              "30 InterstitialOpened", "30 InterstitialShowSucceeded", "33 InterstitialClosed"},
             1,
             20},
        Case{"PacingRunsOnGameTimeNotWhilePaused",
             true,
             {{0, kInit},
              {0, kLevelStart},
              {2, kWin},
              {5, kPause},
              {20, kResume},
              {21, kLevelStart},
              {23, kWin},
              {23.25, kLevelStart},
              {27, kWin}},
             31,
             // 15 s of pause do not count: the 10 s window ends at 27, not 12.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 InterstitialOpened",
              "2 InterstitialShowSucceeded", "5 InterstitialClosed", "22 InterstitialReady",
              "23 not ready", "23.25 InterstitialReady", "27 InterstitialOpened",
              "27 InterstitialShowSucceeded", "30 InterstitialClosed"},
             1,
             10},
        Case{"TheWinsInterstitialWaitsForTheBreak",
             true,
             {{0, kInit}, {0, kLevelStart}, {2, kWinOnly}, {3, kReadiness}, {6, kBreak}},
             10,
             // Held, it is still the loaded advert; nothing is up until the player leaves.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 held",
              "3 interstitial ready, no rewarded", "6 break: advert up", "6 InterstitialOpened",
              "6 InterstitialShowSucceeded", "9 InterstitialClosed"}},
        Case{"AHeldInterstitialWithoutABreakIsKeptForTheNextWin",
             true,
             {{0, kInit},
              {0, kLevelStart},
              {2, kWinOnly},
              {4, kLevelStart},
              {5, kBreak},
              {8, kWinOnly},
              {9, kBreak}},
             13,
             // Never shown, so it does not start the pacing either.
             {"0 SdkInitializationCompleted", "1 InterstitialReady", "2 held",
              "4 InterstitialReady", "5 break: no advert", "8 held", "9 break: advert up",
              "9 InterstitialOpened", "9 InterstitialShowSucceeded", "12 InterstitialClosed"},
             1,
             90},
        Case{"BannerShowsOnceLoaded",
             true,
             {{0, kInit}, {0, kBanner}, {3, Do(&DesktopAdSdk::DestroyBanner)}, {3, kBanner}},
             5,
             {"0 SdkInitializationCompleted", "1 BannerLoaded", "4 BannerLoaded"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A presenter that draws: it tells what it was asked to show, and only a press closes.
class RecordingPresenter final : public AdPresenter {
 public:
  explicit RecordingPresenter(std::vector<std::string>& journal) : journal_(journal) {}
  // Empty until a full-screen advert is shown; calling it stands for the player's press. It
  // returns whether the press closed anything.
  std::function<bool()> close;

  void ShowBanner(BannerSize size, BannerPosition position, std::function<void()>) override {
    journal_.push_back("banner " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                       (position == BannerPosition::Bottom ? " bottom" : " top"));
  }
  void HideBanner() override { journal_.push_back("hide banner"); }
  void ShowFullScreen(AdKind kind, double seconds, std::function<bool()> c) override {
    std::ostringstream line;
    line << "show " << ToString(kind) << " " << seconds;
    journal_.push_back(line.str());
    close = std::move(c);
  }
  void Countdown(double secondsLeft) override {
    std::ostringstream line;
    line << "countdown " << secondsLeft;
    journal_.push_back(line.str());
  }
  void HideFullScreen() override { journal_.push_back("hide"); }

 private:
  // Belongs to the test, not the presenter, so it can still be read after the provider has let go
  // of the presenter.
  std::vector<std::string>& journal_;
};

TEST(DesktopAdSdkPresenter, ADrawnInterstitialStaysUntilItsCloseIsPressedInTime) {
  Settings settings;
  Settings::SetCurrent(&settings);
  settings.Set("ads.loadSeconds", 0.0);
  settings.Set("ads.interstitialSeconds", 1.0);
  settings.Set("ads.interstitialFirstWin", 1.0);
  double now = 0;
  DesktopAdSdk sdk([&now] { return now; });
  std::vector<std::string> journal;
  auto owned = std::make_unique<RecordingPresenter>(journal);
  // Taken before ownership moves to the provider; it stays valid only as long as the provider
  // keeps this presenter.
  RecordingPresenter& presenter = *owned;
  sdk.SetPresenter(std::move(owned));
  std::vector<std::string> events;
  sdk.On(AdEvent::InterstitialClosed, [&](const AdEventArgs&) { events.push_back("closed"); });

  sdk.Init("", {AdKind::Interstitial, AdKind::Banner});
  sdk.LoadInterstitial();
  sdk.LoadBanner({320, 50}, BannerPosition::Bottom);
  sdk.Pump();
  sdk.ShowInterstitial();
  sdk.NaturalBreak();
  // Steps the provider's clock itself: six pumps, at 0.5 to 3. The advert's one second leaves 0.5
  // at the first and 0 from then on, so the countdown stops at zero rather than going negative,
  // and reaching zero does not close a drawn advert.
  for (now = 0.5; now <= 3; now += 0.5) sdk.Pump();
  EXPECT_TRUE(sdk.FullScreenShown());

  EXPECT_EQ(journal, (std::vector<std::string>{"banner 320x50 bottom", "show Interstitial 1",
                                               "countdown 0.5", "countdown 0", "countdown 0",
                                               "countdown 0", "countdown 0", "countdown 0"}));
  // Checked first because calling an empty std::function throws.
  ASSERT_TRUE(presenter.close);
  EXPECT_TRUE(presenter.close());
  EXPECT_FALSE(presenter.close()) << "a second press closes nothing";
  EXPECT_TRUE(events.empty()) << "the event waits for the next Pump";
  sdk.Pump();
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
  EXPECT_EQ(journal.back(), "hide");
  Settings::SetCurrent(nullptr);
}

// The replacement happens one second into a rewarded advert of 4 s. The old presenter is told to
// hide both the banner and the advert, and the new one gets the banner and the 3 s that are left,
// not the full 4. No Pump runs between the swap and the checks, so the handover has to be done
// within SetPresenter.
TEST(DesktopAdSdkPresenter, AReplacedPresenterTakesOverWhatIsUp) {
  Settings settings;
  Settings::SetCurrent(&settings);
  settings.Set("ads.loadSeconds", 0.0);
  settings.Set("ads.rewardedSeconds", 4.0);
  double now = 0;
  DesktopAdSdk sdk([&now] { return now; });
  std::vector<std::string> first, second;
  sdk.SetPresenter(std::make_unique<RecordingPresenter>(first));
  sdk.Init("", {AdKind::RewardedVideo, AdKind::Banner});
  sdk.LoadRewarded();
  sdk.LoadBanner({320, 50}, BannerPosition::Bottom);
  sdk.Pump();
  sdk.ShowRewarded();
  now = 1;
  sdk.Pump();

  sdk.SetPresenter(std::make_unique<RecordingPresenter>(second));
  EXPECT_EQ(first, (std::vector<std::string>{"banner 320x50 bottom", "show RewardedVideo 4",
                                             "countdown 3", "hide banner", "hide"}));
  EXPECT_EQ(second, (std::vector<std::string>{"banner 320x50 bottom", "show RewardedVideo 3"}));
  Settings::SetCurrent(nullptr);
}

// In the engine: the installed provider is pumped in the frame's step for platform events, and a
// headless run's interstitial closes itself after ads.interstitialSeconds of game time.
TEST(DesktopAdSdkInEngine, EventsArriveDuringFramesOnGameTime) {
  test::TestEngine engine;
  engine.engine().settings().Set("ads.loadSeconds", 0.5);
  engine.engine().settings().Set("ads.interstitialSeconds", 2.0);
  // Lets the very first ask succeed; the readiness check below is the only opportunity this run
  // has.
  engine.engine().settings().Set("ads.interstitialFirstWin", 1.0);
  AdSdk& sdk = *engine.engine().services().ads;
  // Makes sure the engine installed the desktop provider, since the settings and frame numbers in
  // this test are about that one.
  ASSERT_NE(dynamic_cast<DesktopAdSdk*>(&sdk), nullptr);

  std::vector<std::string> events;
  auto note = [&](const char* what) {
    // `what` is copied because it is a parameter of `note`, gone by the time an event arrives; the
    // engine and the list outlive the frames that use them.
    return [&, what](const AdEventArgs&) {
      std::ostringstream line;
      line << engine.engine().clock().Frame() << " " << what;
      events.push_back(line.str());
    };
  };
  sdk.On(AdEvent::SdkInitializationCompleted, note("init"));
  sdk.On(AdEvent::InterstitialReady, note("ready"));
  sdk.On(AdEvent::InterstitialOpened, note("opened"));
  sdk.On(AdEvent::InterstitialClosed, note("closed"));

  sdk.Init("", {AdKind::Interstitial});
  EXPECT_TRUE(events.empty());
  engine.Frames(1);  // frame 0, at 0 s
  sdk.LoadInterstitial();
  engine.Run(0.5);  // frames 1 to 30
  ASSERT_TRUE(sdk.IsInterstitialReady());
  sdk.ShowInterstitial();
  sdk.NaturalBreak();
  engine.Run(3);
  // At 60 frames a second, the load asked for after frame 0 takes 0.5 s and is ready at frame 30.
  // The show is asked for after that frame's Pump, so its event waits for frame 31, but its 2 s
  // count from frame 30: 30 + 120 = 150.
  EXPECT_EQ(events, (std::vector<std::string>{"0 init", "30 ready", "31 opened", "150 closed"}));
}

}  // namespace
}  // namespace lf
