/*
 * Checks how the advert manager drives an advert SDK and passes rewards on to the caller. The
 * fixture puts a fake SDK into the engine during setup, and its tests raise SDK events by hand and
 * compare the recorded calls. The last two tests run against the desktop provider instead, where
 * game time alone brings loads and rewards. A reward travels from the caller given to
 * ShowRewarded, through the manager's `ad` reference, to WatchAd_Success. The manager initialises
 * the SDK in its first frame, so tests of later behaviour run one frame first.
 */
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/desktop/DesktopAdSdk.h"
#include "game/services/ServiceTesting.h"
#include "platform/object/World.h"
#include "platform/sdk/PlatformServices.h"
#include "support/FakeAdSdk.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::AdEvent;
using lf::test::FakeAdSdk;
using lf::test::GameSession;
using test::CountLines;
using test::HasLine;

// A caller waiting for a reward, as a shop tile is: a component, so that the advert service's
// reference to it reads as none once it has gone.
class RewardWaiter final : public lf::Behaviour, public IAdProvider {
  LF_COMPONENT(RewardWaiter)

 public:
  int successes = 0;
  int failures = 0;
  void WatchAd_Success() override { ++successes; }
  void WatchAd_Failed() override { ++failures; }
};

class AdManagerTest : public ::testing::Test {
 protected:
  // The setup callback runs inside GameSession's constructor, before the manager registers its
  // events, so the fake is in place by then. The engine owns the fake; `sdk` is a plain pointer to
  // it, valid for as long as the engine keeps it.
  AdManagerTest()
      : game("Home", {}, [this](lf::Engine& engine) {
          engine.settings().Set("androidApiKey", "android-key");
          engine.settings().Set("iOSApiKey", "ios-key");
          auto fake = std::make_unique<FakeAdSdk>();
          sdk = fake.get();
          engine.services().ads = std::move(fake);
        }) {}

  AdManager& ads() { return lf::test::Service<AdManager>(); }
  RewardWaiter& Waiter(const std::string& name) {
    return game.world().CreateObject(name).AddComponent<RewardWaiter>();
  }
  // The calls made since `from`.
  std::vector<std::string> CallsSince(std::size_t from) {
    // Copies the tail of the call list, so a test takes sdk->calls.size() first and passes it as
    // `from`, which must not exceed the current size. With 2 calls before and 4 now, it returns
    // the last 2.
    return {sdk->calls.begin() + static_cast<std::ptrdiff_t>(from), sdk->calls.end()};
  }

  // Must stay declared before `game`. Members are initialised in declaration order, so this
  // nullptr is set first and the setup callback then stores the fake's address; the other way
  // round, the initialiser would wipe that address after the session was built.
  FakeAdSdk* sdk = nullptr;
  GameSession game;
};

TEST_F(AdManagerTest, RegistersEveryEventThenInitialisesOnItsFirstFrameWithTheSdksKey) {
  // The comparison covers order and count as well as content, so an event registered twice or in
  // another place fails too.
  const std::vector<AdEvent> order = {AdEvent::SdkInitializationCompleted,
                                      AdEvent::BannerLoaded,
                                      AdEvent::BannerLoadFailed,
                                      AdEvent::BannerClicked,
                                      AdEvent::BannerScreenPresented,
                                      AdEvent::BannerScreenDismissed,
                                      AdEvent::BannerLeftApplication,
                                      AdEvent::InterstitialReady,
                                      AdEvent::InterstitialLoadFailed,
                                      AdEvent::InterstitialOpened,
                                      AdEvent::InterstitialClicked,
                                      AdEvent::InterstitialShowSucceeded,
                                      AdEvent::InterstitialShowFailed,
                                      AdEvent::InterstitialClosed,
                                      AdEvent::RewardedOpened,
                                      AdEvent::RewardedClosed,
                                      AdEvent::RewardedAvailable,
                                      AdEvent::RewardedUnavailable,
                                      AdEvent::RewardedShowFailed,
                                      AdEvent::RewardedRewarded,
                                      AdEvent::RewardedClicked};
  EXPECT_EQ(sdk->registered, order) << "on activation, before any frame";
  EXPECT_TRUE(sdk->calls.empty()) << "nothing is initialised before the first frame";

  game.Frames(1);
  ASSERT_GE(sdk->calls.size(), 2u);
  EXPECT_EQ(sdk->calls[0], "ValidateIntegration");
  EXPECT_EQ(sdk->calls[1], "Init android-key RewardedVideo,Interstitial,Banner");
  EXPECT_EQ(ads().apiKey, "android-key") << "the key the SDK names, whatever the others hold";

  const std::size_t before = sdk->calls.size();
  // Raising the event by hand makes the manager load an interstitial, then a rewarded advert; no
  // banner is loaded.
  sdk->Raise(AdEvent::SdkInitializationCompleted);
  EXPECT_EQ(CountLines("Sdk in initialized!!"), 1u);
  EXPECT_EQ(CallsSince(before), (std::vector<std::string>{"LoadInterstitial", "LoadRewarded"}));

  game.Run(10);
  EXPECT_EQ(CallsSince(before).size(), 2u) << "no load is retried or repeated on its own";
}

// Each target's SDK names the setting its key is kept in; the desktop's goes by the phone's.
TEST(AdManagerKey, TheSdkNamesTheSettingItsKeyIsIn) {
  // Each pass builds a new game with all three keys set to different values, so reading the wrong
  // setting cannot pass unnoticed. With "iOSApiKey" the expected second call is "Init ios-key
  // RewardedVideo,Interstitial,Banner".
  for (const char* setting : {"androidApiKey", "iOSApiKey", "otherPlatformApiKey"}) {
    SCOPED_TRACE(setting);
    FakeAdSdk* sdk = nullptr;
    GameSession game("Home", {}, [&](lf::Engine& engine) {
      engine.settings().Set("androidApiKey", "android-key");
      engine.settings().Set("iOSApiKey", "ios-key");
      engine.settings().Set("otherPlatformApiKey", "other-key");
      auto fake = std::make_unique<FakeAdSdk>();
      fake->keySetting = setting;
      sdk = fake.get();
      engine.services().ads = std::move(fake);
    });
    game.Frames(1);
    const std::string key = game.engine().settings().String(setting);
    EXPECT_EQ(lf::test::Service<AdManager>().apiKey, key);
    ASSERT_GE(sdk->calls.size(), 2u);
    EXPECT_EQ(sdk->calls[1], "Init " + key + " RewardedVideo,Interstitial,Banner");
  }
  EXPECT_EQ(lf::DesktopAdSdk().KeySetting(), "androidApiKey");
}

TEST_F(AdManagerTest, InterstitialShowsOnlyWhenReadyAndLoadsNothingInsteadWhenNot) {
  game.Frames(1);
  std::size_t before = sdk->calls.size();
  ads().ShowInterstitial();
  EXPECT_EQ(CallsSince(before), std::vector<std::string>{"IsInterstitialReady"});
  EXPECT_EQ(CountLines("interstitial not ready!!"), 1u);

  sdk->interstitialReady = true;
  before = sdk->calls.size();
  ads().ShowInterstitial();
  EXPECT_EQ(CallsSince(before),
            (std::vector<std::string>{"IsInterstitialReady", "ShowInterstitial"}));
  EXPECT_EQ(CountLines("interstitial not ready!!"), 1u);

  before = sdk->calls.size();
  ads().LoadBanner();
  ads().DestroyBanner();
  EXPECT_EQ(CallsSince(before),
            (std::vector<std::string>{"LoadBanner 320x50 Bottom", "DestroyBanner"}));
}

TEST_F(AdManagerTest, TheRewardGoesOnlyToTheLatestCallerAndOnlyOnce) {
  game.Frames(1);
  RewardWaiter& first = Waiter("First");
  RewardWaiter& second = Waiter("Second");

  ads().ShowRewarded(first);
  EXPECT_EQ(CountLines("rewarded not ready!!"), 1u);
  EXPECT_EQ(ads().ad.get(), &first) << "remembered although nothing could be shown";
  EXPECT_EQ(sdk->calls.back(), "IsRewardedAvailable");

  sdk->rewardedAvailable = true;
  // The second call replaces `first`, which then gets neither a reward nor a failure.
  ads().ShowRewarded(second);
  EXPECT_EQ(sdk->calls.back(), "ShowRewarded");
  EXPECT_EQ(ads().ad.get(), &second);

  // Closed, failed and unavailable say nothing to the caller.
  for (AdEvent e :
       {AdEvent::RewardedClosed, AdEvent::RewardedShowFailed, AdEvent::RewardedUnavailable}) {
    sdk->Raise(e);
  }
  EXPECT_EQ(second.successes, 0);
  EXPECT_EQ(ads().ad.get(), &second);

  sdk->Raise(AdEvent::RewardedRewarded);
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(first.successes, 0);
  EXPECT_FALSE(ads().ad) << "cleared once delivered";

  sdk->Raise(AdEvent::RewardedRewarded);
  EXPECT_EQ(second.successes, 1) << "a reward with nobody waiting does nothing";
  EXPECT_EQ(first.failures + second.failures, 0) << "the failure counterpart is never called";
}

TEST_F(AdManagerTest, ARewardForACallerThatHasGoneIsDropped) {
  game.Frames(1);
  sdk->rewardedAvailable = true;
  RewardWaiter& tile = Waiter("Tile");
  ads().ShowRewarded(tile);
  // From the next frame on, `tile` refers to a destroyed component and must not be used. The
  // manager's `ad` reads as none by then, without a reward having cleared it.
  game.world().Destroy(tile.gameObject());
  game.Frames(1);
  EXPECT_FALSE(ads().ad);
  // There is no counter left to read, so the check is that the handler copes with an empty `ad`
  // and leaves it empty.
  sdk->Raise(AdEvent::RewardedRewarded);
  game.Frames(1);
  EXPECT_FALSE(ads().ad);
}

TEST_F(AdManagerTest, PauseAndResumeAreForwarded) {
  game.Frames(1);
  ASSERT_EQ(game.Play("at 0 pause\nafter 0.1 resume"), "");
  // Other calls may sit between the two, so the list is filtered by prefix; rfind with position 0
  // only matches at the start of the text.
  const std::vector<std::string> pauses = [&] {
    std::vector<std::string> found;
    for (const auto& c : sdk->calls) {
      if (c.rfind("OnApplicationPause", 0) == 0) found.push_back(c);
    }
    return found;
  }();
  EXPECT_EQ(pauses,
            (std::vector<std::string>{"OnApplicationPause true", "OnApplicationPause false"}));
}

TEST_F(AdManagerTest, ASecondManagerRegistersAndInitialisesNothing) {
  game.Frames(1);
  const std::size_t registered = sdk->registered.size();
  const std::size_t calls = sdk->calls.size();
  AdManager* first = lf::Engine::Current().world().Service<AdManager>();

  lf::GameObject& copy = game.world().CreateObject("AdManager (copy)");
  copy.AddComponent<AdManager>();
  EXPECT_EQ(sdk->registered.size(), registered);
  // The pause comes straight after the copy is added, before a frame has run; a copy that also
  // forwarded it would add a second entry.
  game.engine().SetPaused(true);
  EXPECT_EQ(CallsSince(calls), std::vector<std::string>{"OnApplicationPause true"})
      << "forwarded once, by the first manager only";
  game.engine().SetPaused(false);
  // Gives the copy the frames in which it would initialise the SDK, and lets its object's
  // destruction take effect before Find looks for it.
  game.Frames(2);

  EXPECT_EQ(lf::Engine::Current().world().Service<AdManager>(), first);
  EXPECT_EQ(sdk->registered.size(), registered);
  EXPECT_EQ(CallsSince(calls),
            (std::vector<std::string>{"OnApplicationPause true", "OnApplicationPause false"}))
      << "no second initialisation";
  EXPECT_EQ(game.world().Find("AdManager (copy)"), nullptr) << "it destroyed its own object";
}

// The desktop provider with no adverts to give: the SDK starts, loads answer "no fill", and the
// game's calls meet nothing ready however long it waits.
TEST(AdManagerDesktop, WithoutFillNothingBecomesReady) {
  GameSession game("Home", {}, [](lf::Engine& engine) {
    engine.settings().Set("ads.fill", false);
    // Loads answer after 0.2 s, so the first second is enough for them, and 5 more seconds show
    // that waiting changes nothing.
    engine.settings().Set("ads.loadSeconds", 0.2);
  });
  game.Run(1);
  EXPECT_TRUE(HasLine("Sdk in initialized!!"));
  auto& sdk = *game.engine().services().ads;
  game.Run(5);
  EXPECT_FALSE(sdk.IsInterstitialReady());
  EXPECT_FALSE(sdk.IsRewardedAvailable());

  RewardWaiter& tile = game.world().CreateObject("Tile").AddComponent<RewardWaiter>();
  lf::test::Service<AdManager>().ShowInterstitial();
  lf::test::Service<AdManager>().ShowRewarded(tile);
  game.Run(6);
  EXPECT_EQ(CountLines("interstitial not ready!!"), 1u);
  EXPECT_EQ(CountLines("rewarded not ready!!"), 1u);
  EXPECT_EQ(tile.successes, 0);
}

// The same provider with adverts: the preloaded rewarded advert shows and pays its caller.
TEST(AdManagerDesktop, WithFillThePreloadedRewardedAdvertPaysItsCaller) {
  GameSession game("Home", {}, [](lf::Engine& engine) {
    // Fill is left at its default here, which provides adverts. The load takes 0.2 s and so is
    // done within the 1 s run below.
    engine.settings().Set("ads.loadSeconds", 0.2);
    engine.settings().Set("ads.rewardedSeconds", 1.0);
  });
  game.Run(1);
  ASSERT_TRUE(game.engine().services().ads->IsRewardedAvailable());
  RewardWaiter& tile = game.world().CreateObject("Tile").AddComponent<RewardWaiter>();
  lf::test::Service<AdManager>().ShowRewarded(tile);
  EXPECT_FALSE(HasLine("rewarded not ready!!"));
  // The advert lasts 1.0 s: at 0.5 s it is still running, and the next second takes it to 1.5 s,
  // past its end.
  game.Run(0.5);
  EXPECT_EQ(tile.successes, 0) << "still watching";
  game.Run(1);
  EXPECT_EQ(tile.successes, 1);
  EXPECT_FALSE(lf::test::Service<AdManager>().ad);
}

}  // namespace
}  // namespace linefall
