// The house adverts as a player sees and touches them: drawn by the engine over the game, driven
// by the desktop advert provider the engine installs.
#include "app/desktop/DrawnAdPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSession.h"
#include "support/Recorder.h"
#include "tests/platform/render/RenderTesting.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

// Both lengths are short to keep the tests quick, and they differ: running for kRewardedSeconds
// outlasts either kind of advert, while kInterstitialSeconds covers only the interstitial.
constexpr double kInterstitialSeconds = 0.5;
constexpr double kRewardedSeconds = 1.0;

// The events that end a full-screen advert, as the game hears them.
constexpr AdEvent kHeard[] = {AdEvent::BannerLoaded, AdEvent::InterstitialClosed,
                              AdEvent::RewardedRewarded, AdEvent::RewardedClosed};

using Events = std::vector<std::string>;

struct Box {
  float left, top, width, height;
};

// The screen-pixel box of an interface object (canvas corners come out y up).
Box ScreenBox(const GameObject& o) {
  // Corner 1 gives the left and top, corner 2 the right edge and corner 0 the bottom. Height is
  // bottom minus top, so y grows downwards in the result and top + height is the lower edge.
  const auto corners = static_cast<const RectTransform&>(o.transform()).WorldCorners();
  return {corners[1].x, corners[1].y, corners[2].x - corners[1].x, corners[0].y - corners[1].y};
}

Vector2 Centre(const GameObject& o) {
  const Box b = ScreenBox(o);
  return {b.left + b.width / 2, b.top + b.height / 2};
}

// An engine whose advert provider is initialised and answers loads at once, with short
// full-screen adverts, interstitials unpaced, and a game canvas like the pop-ups' (kept, order 100)
// to press through.
class AdBench {
 public:
  explicit AdBench(test::TestEngineOptions options = {}) : t(options) {
    Settings& s = t.engine().settings();
    s.Set("ads.loadSeconds", 0.0);
    s.Set("ads.interstitialSeconds", kInterstitialSeconds);
    s.Set("ads.interstitialFirstWin", 1.0);
    s.Set("ads.interstitialPacingSeconds", 0.0);
    s.Set("ads.rewardedSeconds", kRewardedSeconds);
    // Handlers are in place before Init and before any load, so no event is missed. Each captures
    // its event by value, since the loop variable is gone when the handler runs, and appends to
    // one list that also records the order of events.
    for (AdEvent event : kHeard) {
      sdk().On(event, [this, event](const AdEventArgs&) { heard.push_back(ToString(event)); });
    }
    sdk().Init("key", {AdKind::RewardedVideo, AdKind::Interstitial, AdKind::Banner});
    t.Frames(1);
  }

  // Looked up on each call. The cast to a reference throws std::bad_cast if the engine holds some
  // other advert provider, so a wrong setup fails here.
  DesktopAdSdk& sdk() { return dynamic_cast<DesktopAdSdk&>(*t.engine().services().ads); }
  World& world() { return t.world(); }

  // Loads and shows a full-screen advert; it is up when this returns.
  void Show(AdKind kind) {
    const bool rewarded = kind == AdKind::RewardedVideo;
    rewarded ? sdk().LoadRewarded() : sdk().LoadInterstitial();
    // The load is answered during a frame even with a load time of zero, so one has to pass before
    // the advert can be shown.
    t.Frames(1);
    if (rewarded) {
      sdk().ShowRewarded();
    } else {
      sdk().ShowInterstitial();
      // An interstitial takes a second call here: ShowInterstitial asks for it, and NaturalBreak
      // marks the point in play where it may appear. A rewarded advert needs only ShowRewarded.
      sdk().NaturalBreak();
    }
    // A fatal assertion leaves only this helper, not the test that called it. It also requires the
    // helper to return void.
    ASSERT_TRUE(sdk().FullScreenShown());
    t.Frames(1);
  }
  void ShowBanner(BannerPosition position = BannerPosition::Bottom) {
    sdk().LoadBanner({320, 50}, position);
    t.Frames(1);
    ASSERT_TRUE(sdk().BannerShown());
  }

  // False both for an object that does not exist and for one that is inactive, itself or through a
  // parent. The tests can therefore use it before the advert objects have been made.
  bool Shown(const std::string& path) {
    const GameObject* o = world().Find(path);
    return o && o->ActiveInHierarchy();
  }
  GameObject& Get(const std::string& path) {
    GameObject* o = world().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  // A button of the game at a canvas point (y up from the centre, 1080 wide), counting clicks.
  GameObject& GameButton(const std::string& name, Vector2 at, Vector2 size = {200, 100}) {
    // The first button creates the canvas and later ones share it. A test that adds no button has
    // no kept game canvas, which the tests that count kept roots depend on.
    if (!gameCanvas_) {
      RectTransform& canvas = test::MakeCanvas(world(), "Game");
      canvas.gameObject().GetComponent<Canvas>()->sortingOrder = 100;
      world().Keep(canvas.gameObject());
      gameCanvas_ = &canvas.gameObject();
    }
    RectTransform& rt =
        test::MakeRect(world(), name, gameCanvas_->transform(), {.position = at, .size = size});
    rt.gameObject().AddComponent<Image>();
    // The name is copied into the listener because the parameter is a reference that may not
    // outlive this call, while the button can be clicked at any later time.
    rt.gameObject().AddComponent<Button>().onClick.AddListener(
        [this, name] { clicks.push_back(name); });
    return rt.gameObject();
  }

  // Returns the point where the control can be pressed, or nothing, with the reason left in why.
  // Clearing why first keeps an earlier reason from being read as this one's. With byName the text
  // is an object's name, otherwise a handler such as AdCloseButton.Close.
  std::optional<Vector2> PressPoint(const std::string& handler, bool byName = false) {
    why.clear();
    return t.engine().ui().PressPoint(handler, 0, byName, why);
  }

  test::TestEngine t;
  // Built from the engine above, so it must stay declared after it: members are constructed in the
  // order they are declared.
  test::Finger finger{t};
  Events heard;
  Events clicks;
  std::string why;

 private:
  // Null until the first GameButton call. The world owns the object.
  GameObject* gameCanvas_ = nullptr;
};

// A windowed run's presenter: nothing closes unless the player presses close.
void PlayerCloses(AdBench& bench) {
  bench.sdk().SetPresenter(std::make_unique<DrawnAdPresenter>(false));
}

struct BannerCase {
  int width, height;
  BannerPosition position;
  // Screen pixels: 320x50 dp at the density of the game's interface, 3 on the 1080x1920
  // reference scaled to fit the screen whole.
  float expectedWidth, expectedHeight;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
// messages; without it, the struct would print as raw bytes.
void PrintTo(const BannerCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << (c.position == BannerPosition::Top ? " top" : " bottom");
}

class BannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerTest, TakesItsDensityIndependentSizeAtTheEdgeWhileShown) {
  const BannerCase& c = GetParam();
  AdBench bench(test::ScreenOf(c.width, c.height));
  EXPECT_EQ(bench.world().Find("HouseAds"), nullptr) << "made at the first advert";

  bench.ShowBanner(c.position);
  EXPECT_EQ(bench.heard, Events{"BannerLoaded"});
  ASSERT_TRUE(bench.Shown("HouseAds/Banner"));
  EXPECT_FALSE(bench.Shown("HouseAds/FullScreen"));
  const Box box = ScreenBox(bench.Get("HouseAds/Banner"));
  EXPECT_NEAR(box.width, c.expectedWidth, 0.01f);
  EXPECT_NEAR(box.height, c.expectedHeight, 0.01f);
  EXPECT_NEAR(box.left + box.width / 2, static_cast<float>(c.width) / 2.0f, 0.01f);
  EXPECT_GE(box.left, 0);
  EXPECT_LE(box.left + box.width, c.width);
  // The edge that must touch the screen: the banner's upper edge at 0 when it is placed at the
  // top, its lower edge at the screen height when it is at the bottom.
  const float edge = c.position == BannerPosition::Top ? box.top : box.top + box.height;
  EXPECT_NEAR(edge, c.position == BannerPosition::Top ? 0.0f : static_cast<float>(c.height), 0.01f);

  // No frame runs between this and the check, so the banner has to vanish within the call itself.
  bench.sdk().DestroyBanner();
  EXPECT_FALSE(bench.Shown("HouseAds/Banner"));
}

// The expected sizes are 320x50 times 3 times the smaller of width/1080 and height/1920. For
// 1536x2048 the height decides: 2048/1920 x 3 = 3.2, giving 1024x160. For 1920x1080 it is 0.5625 x
// 3 = 1.6875, giving 540x84.375.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerTest,
    ::testing::Values(BannerCase{1080, 1920, BannerPosition::Bottom, 960, 150},
                      BannerCase{540, 960, BannerPosition::Bottom, 480, 75},
                      // Wider or taller than the reference: the height or the width decides.
                      BannerCase{1200, 1920, BannerPosition::Bottom, 960, 150},
                      BannerCase{1080, 2400, BannerPosition::Top, 960, 150},
                      BannerCase{1536, 2048, BannerPosition::Bottom, 1024, 160},
                      // A landscape window: no wider than the board centred in it (607.5 px).
                      BannerCase{1920, 1080, BannerPosition::Bottom, 540, 84.375f}));

TEST(DrawnAdPresenterTest, TheBannerTakesOnlyTheTouchesOnItsOwnRectangle) {
  // The buttons are placed around those bounds. Above reaches down to y -750, 60 units clear of
  // the banner; Under is centred on the banner's middle line at -885; Beside ends at x -490, 10
  // units left of it.
  AdBench bench;
  // The banner spans canvas y -960 to -810 and x -480 to 480.
  bench.GameButton("Above", {0, -700});
  bench.GameButton("Under", {0, -885});
  bench.GameButton("Beside", {-520, -885}, {60, 100});
  bench.ShowBanner();

  EXPECT_TRUE(bench.PressPoint("Above", true)) << bench.why;
  EXPECT_TRUE(bench.PressPoint("Beside", true)) << bench.why;
  EXPECT_FALSE(bench.PressPoint("Under", true));
  EXPECT_NE(bench.why.find("covered"), std::string::npos) << bench.why;
  EXPECT_NE(bench.why.find("HouseAds/Banner"), std::string::npos) << bench.why;

  // Real touches must agree with what PressPoint reported: the tap on the banner does not reach
  // the button beneath it, and the tap above it does.
  bench.finger.Tap(test::Screen(0, -885));
  bench.finger.Tap(test::Screen(0, -700));
  EXPECT_EQ(bench.clicks, Events{"Above"});
  EXPECT_TRUE(bench.sdk().BannerShown());
}

// The banner advertises the house game: a tap on it, its PLAY among it, opens that game's page,
// as a mediation SDK's banner does, and the banner stays up.
TEST(DrawnAdPresenterTest, ATapOnTheBannersPlayOpensItsLink) {
  AdBench bench;
  bench.t.engine().settings().Set("ads.houseLink", "https://house.example/dotfall");
  // A separate list, since the bench does not subscribe to these two events.
  Events heard;
  for (AdEvent event : {AdEvent::BannerClicked, AdEvent::BannerLeftApplication}) {
    bench.sdk().On(event,
                   [&heard, event](const AdEventArgs&) { heard.push_back(ToString(event)); });
  }
  bench.ShowBanner();
  // Showing the banner must not open anything by itself. The tap below then lands at x = -480 +
  // 822 = 342 and y = -810 - 85.5 = -895.5 on the canvas.
  EXPECT_TRUE(bench.t.engine().app().OpenedUrls().Empty());
  // PLAY sits at 548/640 across the banner's art and 57/100 down it.
  bench.finger.Tap(test::Screen(-480 + 960 * 548 / 640.0f, -810 - 150 * 0.57f));
  bench.t.Frames(1);
  EXPECT_EQ(bench.t.engine().app().OpenedUrls(),
            std::vector<std::string>{"https://house.example/dotfall"});
  EXPECT_EQ(heard, (Events{"BannerClicked", "BannerLeftApplication"}));
  EXPECT_TRUE(bench.sdk().BannerShown());

  bench.sdk().DestroyBanner();
  // Opening after the banner is destroyed must add no address, so the count stays at the one from
  // the tap.
  bench.sdk().OpenBanner();
  EXPECT_EQ(bench.t.engine().app().OpenedUrls().Size(), 1u) << "no banner, nothing to open";
}

class FullScreenTest : public ::testing::TestWithParam<AdKind> {};

TEST_P(FullScreenTest, CoversTheGameAndTakesEveryTouchUntilItCloses) {
  AdBench bench;
  bench.GameButton("Play", {0, 0});
  // This button spans x -530 to -430 and y 850 to 950, close to the top left corner of the canvas,
  // so a cover that fell short of the screen's corners would leave it pressable.
  bench.GameButton("Corner", {-480, 900}, {100, 100});
  bench.ShowBanner();
  bench.Show(GetParam());

  for (const char* name : {"Play", "Corner"}) {
    EXPECT_FALSE(bench.PressPoint(name, true)) << name;
    EXPECT_NE(bench.why.find("covered"), std::string::npos) << bench.why;
    EXPECT_NE(bench.why.find("HouseAds/FullScreen"), std::string::npos) << bench.why;
  }
  bench.finger.Tap(test::Screen(0, 0));
  EXPECT_TRUE(bench.clicks.empty());

  // One second is enough for both kinds, as the interstitial lasts half of that.
  bench.t.Run(kRewardedSeconds);  // a headless run closes it by itself
  ASSERT_FALSE(bench.sdk().FullScreenShown());
  EXPECT_FALSE(bench.Shown("HouseAds/FullScreen"));
  // The banner loaded before the full-screen advert has to survive it, and the game beneath must
  // take touches again.
  EXPECT_TRUE(bench.Shown("HouseAds/Banner"));
  ASSERT_TRUE(bench.PressPoint("Play", true)) << bench.why;
  bench.finger.Tap(test::Screen(0, 0));
  EXPECT_EQ(bench.clicks, Events{"Play"});
}

// The generator turns the kind into the end of the test's name. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FullScreenTest,
                         ::testing::Values(AdKind::Interstitial, AdKind::RewardedVideo),
                         [](const auto& info) { return ToString(info.param); });

struct ScreenCase {
  int width, height;
  float density;  // screen pixels per dp
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

// Each density is 3 times the smaller of width/1080 and height/1920: 540x960 gives 1.5, and the
// landscape 1920x1080 is limited by its height to 1.6875.
constexpr ScreenCase kScreens[] = {
    {540, 960, 1.5f}, {1080, 1920, 3}, {1080, 2400, 3}, {1536, 2048, 3.2f}, {1920, 1080, 1.6875f}};

// The hundredth of a pixel on each side absorbs float rounding in the layout, so a control lying
// exactly on the screen's edge still counts as inside.
void ExpectInside(const Box& box, const ScreenCase& screen, const char* what) {
  EXPECT_GE(box.left, -0.01f) << what;
  EXPECT_GE(box.top, -0.01f) << what;
  EXPECT_LE(box.left + box.width, static_cast<float>(screen.width) + 0.01f) << what;
  EXPECT_LE(box.top + box.height, static_cast<float>(screen.height) + 0.01f) << what;
}

class FullScreenFitTest : public ::testing::TestWithParam<std::tuple<ScreenCase, AdKind>> {};

TEST_P(FullScreenFitTest, FillsTheScreenWithItsControlsOnItAtTheirDensityIndependentSizes) {
  const auto& [screen, kind] = GetParam();
  const float dp = screen.density;
  AdBench bench(test::ScreenOf(screen.width, screen.height));
  // The headless presenter would close an interstitial as soon as its time ran out, before the
  // press at the end of this test could reach it.
  PlayerCloses(bench);
  bench.Show(kind);

  const Box full = ScreenBox(bench.Get("HouseAds/FullScreen"));
  EXPECT_NEAR(full.left, 0, 0.01f);
  EXPECT_NEAR(full.top, 0, 0.01f);
  EXPECT_NEAR(full.width, screen.width, 0.01f);
  EXPECT_NEAR(full.height, screen.height, 0.01f);

  // The close control: 50 dp, 12 dp in from the top right corner.
  const Box close = ScreenBox(bench.Get("HouseAds/FullScreen/Close"));
  // At 1080x1920 the density is 3, so the control is 150 px square with its top at 36 and its left
  // at 1080 - 36 - 150 = 894.
  ExpectInside(close, screen, "close");
  EXPECT_NEAR(close.width, 50 * dp, 0.01f);
  EXPECT_NEAR(close.height, 50 * dp, 0.01f);
  EXPECT_NEAR(close.top, 12 * dp, 0.01f);
  EXPECT_NEAR(static_cast<float>(screen.width) - (close.left + close.width), 12 * dp, 0.01f);

  // The countdown beside it, 32 dp high, and the time running out along the bottom, 4 dp.
  ASSERT_TRUE(bench.Shown("HouseAds/FullScreen/Countdown"));
  const Box pill = ScreenBox(bench.Get("HouseAds/FullScreen/Countdown"));
  ExpectInside(pill, screen, "countdown");
  EXPECT_NEAR(pill.height, 32 * dp, 0.01f);
  // Measured from the close control's left edge: at density 3 the countdown ends at 894 - 24 =
  // 870. Its width is not fixed here, only its height and this gap.
  EXPECT_NEAR(close.left - (pill.left + pill.width), 8 * dp, 0.01f);
  const Box bar = ScreenBox(bench.Get("HouseAds/FullScreen/Progress"));
  ExpectInside(bar, screen, "progress");
  EXPECT_NEAR(bar.width, screen.width, 0.01f);
  EXPECT_NEAR(bar.height, 4 * dp, 0.01f);
  EXPECT_NEAR(bar.top + bar.height, screen.height, 0.01f);

  // Once it may close, the player closes it where it is drawn.
  if (kind == AdKind::Interstitial) bench.t.Run(kInterstitialSeconds);
  // A rewarded advert can be closed at once, while an interstitial refuses until its time has run,
  // which is why only that kind waits first.
  const auto at = bench.PressPoint("AdCloseButton.Close");
  ASSERT_TRUE(at) << bench.why;
  EXPECT_EQ(*at, Centre(bench.Get("HouseAds/FullScreen/Close")));
  bench.finger.Tap(*at);
  EXPECT_FALSE(bench.sdk().FullScreenShown());
  EXPECT_EQ(bench.heard,
            Events{kind == AdKind::Interstitial ? "InterstitialClosed" : "RewardedClosed"});
}

// Combine pairs each of the five screens with both kinds, ten tests in all. The name needs the
// kind as well as the size, or two tests would share one.
INSTANTIATE_TEST_SUITE_P(Screens, FullScreenFitTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(AdKind::Interstitial,
                                                              AdKind::RewardedVideo)),
                         [](const auto& info) {
                           const ScreenCase& screen = std::get<0>(info.param);
                           return std::to_string(screen.width) + "x" +
                                  std::to_string(screen.height) + ToString(std::get<1>(info.param));
                         });

TEST(DrawnAdPresenterTest, AnInterstitialsCloseControlWorksOnlyOnceItsTimeHasRun) {
  AdBench bench;
  PlayerCloses(bench);
  bench.Show(AdKind::Interstitial);
  const Vector2 close = Centre(bench.Get("HouseAds/FullScreen/Close"));
  EXPECT_TRUE(bench.Shown("HouseAds/FullScreen/Countdown"));
  // Half a second is left at most, so the label rounds up to whole seconds; rounding down would
  // show 0 while the control is still locked.
  EXPECT_EQ(bench.Get("HouseAds/FullScreen/Countdown/Label").GetComponent<Text>()->text,
            "You can close in 1");

  // The control is already drawn but locked. The refusal must say it is not interactable, which
  // sets it apart from a control covered by something else.
  EXPECT_FALSE(bench.PressPoint("AdCloseButton.Close"));
  EXPECT_NE(bench.why.find("not interactable"), std::string::npos) << bench.why;
  bench.finger.Tap(close);
  EXPECT_TRUE(bench.sdk().FullScreenShown());

  bench.t.Run(kInterstitialSeconds);
  EXPECT_TRUE(bench.sdk().FullScreenShown()) << "nobody pressed close";
  EXPECT_FALSE(bench.Shown("HouseAds/FullScreen/Countdown"));
  const auto at = bench.PressPoint("AdCloseButton.Close");
  ASSERT_TRUE(at) << bench.why;
  // The control stays in the same place when it unlocks, so the same point that did nothing before
  // now closes the advert.
  EXPECT_EQ(*at, close);
  // Running out of time raises no event by itself; the close event comes from the press.
  EXPECT_TRUE(bench.heard.empty());
  bench.finger.Tap(*at);
  EXPECT_FALSE(bench.sdk().FullScreenShown());
  EXPECT_FALSE(bench.Shown("HouseAds/FullScreen"));
  EXPECT_EQ(bench.heard, Events{"InterstitialClosed"});
}

// closeAt counts seconds from when the advert is up. Empty means that nobody presses and the
// engine's own headless presenter ends the advert.
struct RewardedCase {
  const char* name;
  std::optional<double> closeAt;  // when the player presses close, or never
  Events heard;
};

void PrintTo(const RewardedCase& c, std::ostream* out) { *out << c.name; }

class RewardedTest : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedTest, PaysOnlyWhenWatchedToTheEnd) {
  const RewardedCase& c = GetParam();
  AdBench bench;
  bench.Show(AdKind::RewardedVideo);
  EXPECT_EQ(bench.Get("HouseAds/FullScreen/Countdown/Label").GetComponent<Text>()->text,
            "Reward in 1");
  if (c.closeAt) {
    bench.t.Run(*c.closeAt);
    const auto at = bench.PressPoint("AdCloseButton.Close");
    ASSERT_TRUE(at) << "closable at once: " << bench.why;
    bench.finger.Tap(*at);
    EXPECT_FALSE(bench.sdk().FullScreenShown());
  }
  // Runs 1.1 seconds even after an early close, past the moment the reward would have come, so a
  // reward paid late would show up in the list.
  bench.t.Run(kRewardedSeconds + 0.1);
  EXPECT_FALSE(bench.Shown("HouseAds/FullScreen"));
  EXPECT_EQ(bench.heard, c.heard);
}

// The order matters as well: when watched to the end, the reward is heard before the close.
INSTANTIATE_TEST_SUITE_P(Endings, RewardedTest,
                         ::testing::Values(RewardedCase{"ClosedEarly", 0.3, {"RewardedClosed"}},
                                           RewardedCase{"WatchedToTheEnd",
                                                        std::nullopt,
                                                        {"RewardedRewarded", "RewardedClosed"}}));

struct SelfCloseCase {
  const char* name;
  bool closesByItself;
  bool shownAfterItsTime;
};

void PrintTo(const SelfCloseCase& c, std::ostream* out) { *out << c.name; }

class SelfCloseTest : public ::testing::TestWithParam<SelfCloseCase> {};

TEST_P(SelfCloseTest, OnlyAHeadlessRunClosesAnInterstitialByItself) {
  const SelfCloseCase& c = GetParam();
  AdBench bench;
  bench.sdk().SetPresenter(std::make_unique<DrawnAdPresenter>(c.closesByItself));
  bench.Show(AdKind::Interstitial);
  // Checked on both sides of the half-second mark: at 0.4 seconds the advert is up in either case,
  // and at about 0.6 only the presenter that closes by itself has removed it.
  bench.t.Run(kInterstitialSeconds - 0.1);
  EXPECT_TRUE(bench.sdk().FullScreenShown());
  bench.t.Run(0.2);
  EXPECT_EQ(bench.sdk().FullScreenShown(), c.shownAfterItsTime);
  EXPECT_EQ(bench.Shown("HouseAds/FullScreen"), c.shownAfterItsTime);
  EXPECT_EQ(bench.heard, c.shownAfterItsTime ? Events{} : Events{"InterstitialClosed"});
}

INSTANTIATE_TEST_SUITE_P(Runs, SelfCloseTest,
                         ::testing::Values(SelfCloseCase{"Headless", true, false},
                                           SelfCloseCase{"Window", false, true}));

TEST(DrawnAdPresenterTest, TheEngineInstallsAPresenterThatClosesByItselfWhenHeadless) {
  AdBench bench;  // no SetPresenter: what InstallDesktopServices chose
  bench.Show(AdKind::Interstitial);
  ASSERT_TRUE(bench.Shown("HouseAds/FullScreen"));
  // The canvas must carry the presenter's own sorting order, which is what places the adverts over
  // the game's canvases.
  EXPECT_EQ(bench.Get("HouseAds").GetComponent<Canvas>()->sortingOrder,
            DrawnAdPresenter::kSortingOrder);
  bench.t.Run(kInterstitialSeconds);
  EXPECT_FALSE(bench.sdk().FullScreenShown());
}

TEST(DrawnAdPresenterTest, TheAdvertsStayUpAcrossASceneLoad) {
  Registry::Instance().Component<test::Recorder>();
  test::TestEngineOptions options;
  options.fixture = "scenes";
  AdBench bench(options);
  ASSERT_TRUE(bench.t.engine().Start("First"));
  // With this presenter the advert cannot end by itself during the scene load, so its presence
  // afterwards shows that it survived.
  PlayerCloses(bench);
  bench.ShowBanner();
  bench.Show(AdKind::RewardedVideo);

  ASSERT_TRUE(bench.t.engine().scenes().Load("Second"));
  bench.t.Frames(1);
  ASSERT_EQ(bench.t.engine().scenes().ActiveName(), "Second");
  EXPECT_TRUE(bench.Shown("HouseAds/Banner"));
  EXPECT_TRUE(bench.Shown("HouseAds/FullScreen"));
  // Banner and full-screen advert share one kept root. A second one would mean the load had left a
  // duplicate canvas behind.
  EXPECT_EQ(bench.world().KeptRoots().size(), 1u);
  const auto at = bench.PressPoint("AdCloseButton.Close");
  ASSERT_TRUE(at) << bench.why;
  bench.finger.Tap(*at);
  EXPECT_EQ(bench.heard, (Events{"BannerLoaded", "RewardedClosed"}));
}

TEST(DrawnAdPresenterTest, ObjectsThatWentAwayAreMadeAgainAndAReplacedPresenterTakesItsOwn) {
  AdBench bench;
  PlayerCloses(bench);
  bench.ShowBanner();
  bench.Show(AdKind::Interstitial);

  // Something destroys the advert canvas: the next frame's countdown draws it afresh.
  bench.world().Destroy(bench.Get("HouseAds"));
  bench.t.Frames(2);
  // The banner has no countdown of its own, yet it must come back along with the full-screen
  // advert, since both hung from the destroyed canvas.
  EXPECT_TRUE(bench.Shown("HouseAds/Banner"));
  EXPECT_TRUE(bench.Shown("HouseAds/FullScreen"));

  // Replaces the presenter while both adverts are up. The old one has to remove its canvas and the
  // new one draw its own, so the count of kept roots stays at one.
  PlayerCloses(bench);
  bench.t.Frames(1);
  EXPECT_EQ(bench.world().KeptRoots().size(), 1u);
  bench.t.Run(kInterstitialSeconds);
  const auto at = bench.PressPoint("AdCloseButton.Close");
  ASSERT_TRUE(at) << bench.why;
  bench.finger.Tap(*at);
  // BannerLoaded appears once: drawing the adverts again, for a lost canvas or a new presenter,
  // must not repeat events to the game.
  EXPECT_EQ(bench.heard, (Events{"BannerLoaded", "InterstitialClosed"}));
}

TEST(DrawnAdPresenterTest, TheEngineGoesAwayWithAdvertsUp) {
  // The world goes before the platform services: the presenter outlives its objects.
  auto bench = std::make_unique<AdBench>();
  PlayerCloses(*bench);
  bench->ShowBanner();
  bench->Show(AdKind::Interstitial);
  // Destroys the engine with both adverts still showing. Reaching the next line without a crash is
  // the whole result.
  bench.reset();
  SUCCEED();
}

TEST(DrawnAdPresenterTest, TheHarnessPressesCloseInTheWholeGame) {
  // The callback changes the setting as part of the session's setup, so that the game's own advert
  // loads are answered without a wait.
  test::GameSession game("Home", {},
                         [](Engine& engine) { engine.settings().Set("ads.loadSeconds", 0.0); });
  game.Run(0.5);
  auto& sdk = dynamic_cast<DesktopAdSdk&>(*game.engine().services().ads);
  // The test never asks for a load, so an available advert shows that the game requested one
  // itself during the first half second.
  ASSERT_TRUE(sdk.IsRewardedAvailable());
  Events heard;
  for (AdEvent event : {AdEvent::RewardedRewarded, AdEvent::RewardedClosed}) {
    sdk.On(event, [&heard, event](const AdEventArgs&) { heard.push_back(ToString(event)); });
  }
  sdk.ShowRewarded();
  game.Frames(1);
  // An empty string means that the script ran without an error; otherwise the comparison prints
  // the message. Closing at half a second must bring the close event and no reward.
  EXPECT_EQ(game.Play("at 0.5 press AdCloseButton.Close"), std::string());
  EXPECT_FALSE(sdk.FullScreenShown());
  EXPECT_EQ(heard, Events{"RewardedClosed"});
}

// Whether the screen pixel (x, y) shows the picture at (u, v), fractions of its size, give or
// take a few of its pixels: scaling blurs the edges of shapes.
bool ShowsArt(const test::Png& screen, int x, int y, const test::Png& art, float u, float v) {
  const int ax = static_cast<int>(u * static_cast<float>(art.Width()));
  const int ay = static_cast<int>(v * static_cast<float>(art.Height()));
  // Searches the 7x7 block of picture pixels around the target and accepts the first one that Near
  // finds close enough at 24. Exact equality would fail wherever scaling mixed neighbouring
  // colours.
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      if (test::Near(screen.At(x, y), art.At(ax + dx, ay + dy), 24)) return true;
    }
  }
  return false;
}

TEST(DrawnAdPresenterTest, AScreenshotShowsTheBannerAndTheAdvertOverTheGame) {
  AdBench bench(test::ScreenOf(540, 960));
  bench.ShowBanner();
  // The request alone writes nothing that can be read yet; the frame that follows takes the
  // picture. The returned path is where the file then lies in the engine's data directory.
  auto shoot = [&](const std::string& name) {
    bench.t.engine().app().CaptureScreenshot(name);
    bench.t.Frames(1);
    return bench.t.dataDir() / name;
  };
  const auto art = [&](const char* sprite) {
    return bench.t.engine().assets().Get<Sprite>(sprite)->file;
  };

  test::Png banner(shoot("banner.png"));
  test::Png bannerArt(art("ad_banner"));
  // Loading is checked first, so that a missing file is reported as such and not as a wrong
  // colour.
  ASSERT_TRUE(banner.Loaded() && bannerArt.Loaded());
  // The icon, the background by the badge, the button: the banner is 480x75 px at the bottom
  // centre of the screen.
  for (auto [u, v] : {std::pair{0.05f, 0.75f}, std::pair{0.7f, 0.85f}, std::pair{0.77f, 0.62f}}) {
    // The offsets are (540 - 480) / 2 = 30 and 960 - 75 = 885. The first sample, 0.05 across and
    // 0.75 down, is screen pixel (54, 941).
    const int x = 30 + static_cast<int>(u * 480), y = 885 + static_cast<int>(v * 75);
    EXPECT_TRUE(ShowsArt(banner, x, y, bannerArt, u, v)) << u << "," << v;
  }

  bench.Show(AdKind::Interstitial);
  test::Png advert(shoot("advert.png"));
  test::Png advertArt(art("ad_interstitial"));
  ASSERT_TRUE(advert.Loaded() && advertArt.Loaded());
  // The card, the sea below the button, the button: the picture fills the screen.
  for (auto [u, v] : {std::pair{0.25f, 0.42f}, std::pair{0.5f, 0.98f}, std::pair{0.3f, 0.89f}}) {
    // No offset here, as the picture covers the whole screen: the first sample, 0.25 across and
    // 0.42 down, is pixel (135, 403).
    const int x = static_cast<int>(u * 540), y = static_cast<int>(v * 960);
    EXPECT_TRUE(ShowsArt(advert, x, y, advertArt, u, v)) << u << "," << v;
  }
}

}  // namespace
}  // namespace lf
