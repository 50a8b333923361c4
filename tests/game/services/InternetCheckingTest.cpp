/*
 * Drives the periodic connectivity check through a running game session and watches what follows
 * from an answer: log lines, the blocking pop-up on a phone, the small mark elsewhere, and work
 * held back until a connection is found. Most tests choose the connectivity service as the session
 * is built, change its answer and step game time past the next check, since a change shows only
 * there. A later fixture replaces the switchable answer with a real loopback server that can be
 * stopped and started, and counts the adverts, configuration requests and shares that come
 * through.
 */
#include "game/services/InternetChecking.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/desktop/DesktopCloudServices.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/AppUpdateManager.h"
#include "game/services/NativeShare.h"
#include "game/services/ServiceTesting.h"
#include "platform/net/Connectivity.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/FakeAdSdk.h"
#include "support/GameSession.h"
#include "support/HttpTestServer.h"

namespace linefall {
namespace {

using namespace std::chrono_literals;
using lf::test::GameSession;
using test::CountLines;

constexpr const char* kUnsupported = "Internet checking is only supported on Android.";
constexpr const char* kAvailableLine = "Internet Available";
constexpr const char* kOffline = "No internet connection";

// Counts answers of either kind, but not the desktop's "only supported on Android" note. Off a
// phone the sum therefore stays 0, which some tests assert, and NextCheck() is of use only in a
// session with a phone's connectivity.
std::size_t Checks() { return CountLines(kAvailableLine) + CountLines(kOffline); }

class CheckerTest : public ::testing::Test {
 protected:
  InternetChecking& checker() { return lf::test::Service<InternetChecking>(); }
  lf::GameObject& popUp() { return *checker().popUp; }
  // The pop-up's first child is the box that grows and shrinks, so its scale tells how far the
  // animation has come.
  float BoxScale() { return popUp().transform().GetChild(0).LocalScale().x; }

  // Frames until the next check has run; the game time it ran at.
  double NextCheck() {
    const std::size_t checks = Checks();
    // Steps single frames so that the returned time is that of the very frame the check ran in.
    // The guard of 600 frames is 10 s at 60 frames a second, well over the 4 s between checks, and
    // keeps a check that has stopped from hanging the test.
    for (int guard = 0; guard < 600 && Checks() == checks; ++guard) game->Frames(1);
    EXPECT_GT(Checks(), checks) << "no check within 10 s";
    return game->engine().clock().Now();
  }

  // Empty until a derived constructor or the test body fills it, because the session's engine
  // setup differs from test to test.
  std::optional<GameSession> game;
};

class PhoneCheckerTest : public CheckerTest {
 protected:
  // The session is built in the constructor's body and not in an initialiser: phone is a member of
  // this class and is already constructed by then, so OnPhone can take it.
  PhoneCheckerTest() { game.emplace("Home", lf::test::TestEngineOptions{}, test::OnPhone(phone)); }
  lf::test::PhoneConnectivity& connectivity() { return *phone.connectivity; }
  test::Phone phone;
};

TEST_F(PhoneCheckerTest, AsksAtOnceThenEveryFourSecondsAndLogsEachAnswer) {
  EXPECT_EQ(connectivity().questions, 0u);
  game->Frames(1);
  EXPECT_EQ(connectivity().questions, 1u) << "the first check runs at once";
  EXPECT_EQ(CountLines(kAvailableLine), 1u);
  EXPECT_EQ(CountLines(kUnsupported), 0u) << "a phone's check has no note to log";
  EXPECT_FALSE(checker().PopUp());
  const double first = game->engine().clock().Now();

  const double second = NextCheck();
  // A check can only run on a frame, so it may come up to one frame late. The tolerance is a frame
  // and a half, 1.5 / 60 = 0.025 s.
  EXPECT_NEAR(second - first, 4.0, 1.5 / 60);
  EXPECT_EQ(connectivity().questions, 2u);
  // Long enough for a wrongly started animation to bring the pop-up up before it is looked at.
  game->Run(0.5);
  EXPECT_FALSE(popUp().ActiveSelf()) << "a hide on the hidden pop-up shows nothing";

  connectivity().connected = false;
  NextCheck();
  EXPECT_EQ(connectivity().questions, 3u);
  EXPECT_EQ(CountLines(kOffline), 1u);
  EXPECT_TRUE(checker().PopUp());
  EXPECT_FALSE(checker().offlineMark->ActiveSelf()) << "the pop-up, not the mark, says so";
  EXPECT_EQ(CountLines(kUnsupported), 0u);
}

TEST_F(PhoneCheckerTest, ThePopUpShowsWhileOfflineReplaysItsShowAndHidesWhenBack) {
  connectivity().connected = false;
  game->Frames(1);
  EXPECT_EQ(CountLines(kOffline), 1u) << "launching offline shows the pop-up at once";
  EXPECT_TRUE(checker().PopUp());
  // The show starts from nearly nothing in the same frame as the check. It overshoots to 1.1 at
  // about 0.4 s and is back at 1 by 0.6 s, which the next two waits sample.
  EXPECT_LT(BoxScale(), 0.1f);
  game->Run(0.4);
  EXPECT_NEAR(BoxScale(), 1.1f, 0.02f) << "grown past full size";
  game->Run(0.2);
  EXPECT_NEAR(BoxScale(), 1.0f, 1e-4f) << "and settled";

  NextCheck();
  EXPECT_EQ(CountLines(kOffline), 2u);
  EXPECT_LT(BoxScale(), 0.1f) << "still offline: the show starts again from nothing";
  game->Run(0.6);
  EXPECT_NEAR(BoxScale(), 1.0f, 1e-4f);

  // Back between two checks: not noticed until the next one.
  game->Run(1);
  connectivity().connected = true;
  // The clock is now about 2.6 s past the last check (0.6 + 1 + 1), short of the 4 s, so the
  // restored connection has not been seen yet.
  game->Run(1);
  EXPECT_TRUE(checker().PopUp());
  NextCheck();
  EXPECT_EQ(CountLines(kAvailableLine), 1u);
  EXPECT_TRUE(checker().PopUp()) << "true until the shrink has completed";
  // The two waits bracket the end of the shrink: at 0.25 s PopUp() still holds, at 0.35 s it has
  // let go.
  game->Run(0.25);
  EXPECT_TRUE(checker().PopUp());
  game->Run(0.1);
  EXPECT_FALSE(checker().PopUp());
  EXPECT_EQ(BoxScale(), 0.0f);
}

// Behind the pop-up too, what needs the network waits and runs once a check finds a connection.
TEST_F(PhoneCheckerTest, NetworkWorkWaitsBehindThePopUpForTheConnection) {
  connectivity().connected = false;
  game->Frames(1);
  ASSERT_TRUE(checker().PopUp());
  int runs = 0;
  // False means the work was kept for later, and the counter must still be 0 after another offline
  // check.
  EXPECT_FALSE(InternetChecking::WhenOnline(game->world(), "test work", [&] { ++runs; }));
  NextCheck();
  EXPECT_EQ(runs, 0);
  connectivity().connected = true;
  NextCheck();
  EXPECT_EQ(runs, 1);
  // A second online check shows that the kept work was dropped from the queue once it had run.
  NextCheck();
  EXPECT_EQ(runs, 1) << "once";
  // True means the work ran inside the call itself, so the counter is up before any frame passes.
  EXPECT_TRUE(InternetChecking::WhenOnline(game->world(), "test work", [&] { ++runs; }));
  EXPECT_EQ(runs, 2) << "online, at once";
}

// Off a phone the game plays on without a connection: a check only logs the desktop's note, and a
// mark follows the system's answer, which the harness can switch.
TEST_F(CheckerTest, OffAPhoneACheckOnlyLogsAndMarksTheScreenWhileOffline) {
  game.emplace("Home");
  lf::GameObject& mark = *checker().offlineMark;
  ASSERT_EQ(game->Play("at 0 network off"), "");
  EXPECT_EQ(CountLines(kUnsupported), 2u) << "the first frame, then the first check";
  EXPECT_TRUE(mark.ActiveSelf()) << "offline from the first check";
  // The connection is back for 3.9 s and gone again just before the check due at 4 s, so no check
  // ever sees it.
  ASSERT_EQ(game->Play("at 0 network on\nafter 3.9 network off"), "");
  EXPECT_TRUE(mark.ActiveSelf()) << "back between two checks: not noticed until the next";
  // From the first check this reaches about 3.9 + 8.2 = 12.1 s, past the checks at 4, 8 and 12 s.
  // Three more notes on top of the two make five.
  game->Run(8.2);
  EXPECT_EQ(CountLines(kUnsupported), 5u) << "one line every 4 seconds";
  EXPECT_TRUE(mark.ActiveSelf());
  ASSERT_EQ(game->Play("at 0 network on"), "");
  // Takes the time to about 16.1 s, just past the check at 16 s, which is the first to find the
  // connection again.
  game->Run(4);
  EXPECT_FALSE(mark.ActiveSelf());
  EXPECT_EQ(Checks(), 0u) << "no phone's answer is logged";
  EXPECT_FALSE(checker().PopUp());
}

// Offline in a level off a phone, the mark takes no touch and the back key works as ever.
TEST_F(CheckerTest, OffAPhoneNoConnectionLeavesPlayAlone) {
  game.emplace("GamePlay");
  // The dump's output is thrown away; it is there to keep the script running for 4.5 s, past a
  // full interval between checks.
  ASSERT_EQ(game->Play("at 0 network off\nafter 4.5 dump /dev/null"), "");
  ASSERT_TRUE(checker().offlineMark->ActiveSelf());
  ASSERT_FALSE(checker().PopUp());
  ASSERT_EQ(game->Play("at 0 press GamePlayUIManager.OnPauseButtonClick"), "");
  game->Frames(1);
  EXPECT_TRUE(lf::test::Service<GamePlayUIManager>().Pause());
  // The wait before the key lets the pause panel open, and the discarded dump after it gives the
  // panel time to close before Pause() is read.
  ASSERT_EQ(game->Play("at 0.6 key back\nafter 0.4 dump /dev/null"), "");
  EXPECT_FALSE(lf::test::Service<GamePlayUIManager>().Pause())
      << "the back key closed the pause panel";
}

TEST_F(CheckerTest, WithNothingToAskEveryCheckOnlySaysSo) {
  // With no connectivity service at all there is no answer to act on, so the note is the whole
  // effect of a check: two at the start, then one more for each 4 s run.
  game.emplace("Home", lf::test::TestEngineOptions{},
               [](lf::Engine& engine) { engine.services().connectivity = nullptr; });
  game->Frames(1);
  EXPECT_EQ(CountLines(kUnsupported), 2u) << "the first frame, then the first check";
  game->Run(4);
  EXPECT_EQ(CountLines(kUnsupported), 3u);
  game->Run(4);
  EXPECT_EQ(CountLines(kUnsupported), 4u);
  EXPECT_EQ(Checks(), 0u);
  EXPECT_FALSE(checker().PopUp());
}

// Up (on a phone), the pop-up takes every touch meant for the screen behind it.
TEST_F(CheckerTest, ThePopUpBlocksTheScreenBehindIt) {
  test::Phone phone;
  game.emplace("GamePlay", lf::test::TestEngineOptions{}, test::OnPhone(phone));
  game->Frames(2);
  std::string why;
  // The button's position is taken while nothing covers it. The later taps go to that bare screen
  // point, so what lies on top decides who gets them.
  const auto pause =
      game->engine().ui().PressPoint("GamePlayUIManager.OnPauseButtonClick", 0, false, why);
  ASSERT_TRUE(pause) << why;
  const std::string tap = "at 0 tap " + std::to_string(static_cast<int>(pause->x)) + " " +
                          std::to_string(static_cast<int>(pause->y));

  phone.connectivity->connected = false;
  NextCheck();
  // The show takes about 0.6 s; after 0.7 s the box has settled and the touch is tried against the
  // full pop-up.
  game->Run(0.7);
  ASSERT_TRUE(checker().PopUp());
  // An empty result says only that the tap was made, not that it hit the button, so Pause() has to
  // be checked separately.
  EXPECT_EQ(game->Play(tap), "");
  game->Frames(1);
  EXPECT_FALSE(lf::test::Service<GamePlayUIManager>().Pause()) << "the touch went to the pop-up";
  // A press by name looks for the button itself and reports why it can't be reached, unlike the
  // tap by position above.
  const std::string failure = game->Play("at 0 press GamePlayUIManager.OnPauseButtonClick");
  EXPECT_NE(failure.find("covered"), std::string::npos) << failure;

  phone.connectivity->connected = true;
  NextCheck();
  game->Run(0.4);
  ASSERT_FALSE(checker().PopUp());
  EXPECT_EQ(game->Play(tap), "");
  game->Frames(1);
  EXPECT_TRUE(lf::test::Service<GamePlayUIManager>().Pause())
      << "gone, it lets touches through again";
}

TEST_F(CheckerTest, ThePopUpsOwnButtonQuits) {
  test::Phone phone;
  game.emplace("Home", lf::test::TestEngineOptions{}, test::OnPhone(phone));
  // Set before the first frame, so the launch check already finds no connection and the pop-up has
  // finished growing when the press comes at 0.7 s.
  phone.connectivity->connected = false;
  ASSERT_EQ(game->Play("at 0.7 press InternetChecking.Quit"), "");
  EXPECT_TRUE(game->engine().QuitRequested());
}

// Online while a GET of /ping on 127.0.0.1:port is answered 200: the network a test turns off
// and on by stopping its server and starting it again on the same port.
class ServerProbe final : public lf::Connectivity {
 public:
  explicit ServerProbe(std::uint16_t port) : port_(port) {}

  // Asks anew on each call over a fresh connection and blocks until it has a reply or a failure.
  // With the server stopped, connect is refused and the answer is false.
  bool IsConnected() override {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    bool answered = false;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = "GET /ping HTTP/1.0\r\n\r\n";
      // One byte more than recv may fill, and zeroed, so the text is terminated whatever arrives.
      char reply[64] = {};
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the test program. MSG_WAITALL collects a reply that comes in pieces, until 63
      // bytes are in or the server closes. The length must exceed 12 because "HTTP/1.1 200" alone
      // is 12 characters.
      answered = send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(request.size()) &&
                 recv(fd, reply, sizeof reply - 1, MSG_WAITALL) > 12 &&
                 std::string(reply).rfind("HTTP/1.1 200", 0) == 0;
    }
    // Runs after success and failure alike, so repeated checks leave no descriptors open; a socket
    // that could not be made is negative and is skipped.
    if (fd >= 0) close(fd);
    return answered;
  }

 private:
  std::uint16_t port_;
};

// What needs the network (advert loads, the remote configuration, a share) waits while the
// connectivity check finds none, and runs once when it finds one again.
class NetworkWorkTest : public ::testing::Test {
 protected:
  NetworkWorkTest() {
    // The temporary server is destroyed at the end of this statement, while its port number stays
    // in use for the probe, the configuration address and each later ServerOn().
    port = std::make_optional<lf::test::HttpTestServer>()->Port();  // taken, then let go: off
    game.emplace("Home", lf::test::TestEngineOptions{}, [this](lf::Engine& engine) {
      engine.settings().Set("remoteConfigUrl",
                            "http://127.0.0.1:" + std::to_string(port) + "/config");
      engine.settings().Set("storeUrl", "https://store.example/");
      engine.settings().Set("applicationIdentifier", "org.example.linefall");
      engine.services().settleNetwork = false;
      engine.services().connectivity = std::make_unique<ServerProbe>(port);
      auto fake = std::make_unique<lf::test::FakeAdSdk>();
      sdk = fake.get();
      engine.services().ads = std::move(fake);
      // The provider borrows the engine's HTTP client through a raw pointer, so services().http
      // has to be set already and must outlive it.
      lf::DesktopCloudOptions options{.dataDir = engine.options().dataDir,
                                      .http = engine.services().http.get()};
      engine.services().cloud = std::make_unique<lf::DesktopCloudServices>(options);
    });
    game->Frames(2);
    // The component is made by hand, so its notice and label have to be wired by hand too before
    // the first share.
    share = &game->world().CreateObject("Share").AddComponent<NativeShare>();
    lf::GameObject& notice = game->world().CreateObject("Notice");
    share->notice = &notice;
    share->noticeText = &notice.AddComponent<lf::Text>();
  }

  // Each call builds a new server on the same port, whose list of requests starts empty. /ping has
  // to answer 200 with its default reply, or ServerProbe would go on saying offline.
  void ServerOn() {
    server.emplace(port);
    server->Route("/ping", {});
    server->Route("/config", {.body = R"({"update_data": "{}", "more_games": "{}"})"});
  }

  // Matches the whole recorded call, so a banner of another size or place would not be counted.
  std::size_t Calls(const std::string& call) {
    return static_cast<std::size_t>(std::count(sdk->calls.begin(), sdk->calls.end(), call));
  }
  // Needs a running server, since it reads through the optional. The count starts again with each
  // ServerOn(), unlike Fetches() and Shares(), which count lines in the log.
  std::size_t ConfigRequests() {
    std::size_t count = 0;
    for (const auto& request : server->Requests()) count += request.path == "/config";
    return count;
  }
  static std::size_t Shares() { return test::LinesStartingWith("Shared: ").size(); }
  static std::size_t Fetches() { return CountLines("Fetching Data...."); }
  bool Marked() { return lf::test::Service<InternetChecking>().offlineMark->ActiveSelf(); }

  std::uint16_t port = 0;
  std::optional<lf::test::HttpTestServer> server;
  std::optional<GameSession> game;
  lf::test::FakeAdSdk* sdk = nullptr;
  NativeShare* share = nullptr;
};

TEST_F(NetworkWorkTest, WaitsWhileTheServerIsOffThenRunsOnceWhenItIsBack) {
  sdk->Raise(lf::AdEvent::SdkInitializationCompleted);  // asks for its two full-screen adverts
  share->ShareScreenshotWithText();
  game->Run(9);  // the first check and two more
  ASSERT_TRUE(Marked());
  EXPECT_EQ(Calls("LoadBanner 320x50 Bottom") + Calls("LoadInterstitial") + Calls("LoadRewarded"),
            0u)
      << "no advert is asked for offline";
  EXPECT_EQ(Fetches(), 0u) << "the remote configuration is not fetched offline";
  EXPECT_TRUE(test::LinesStartingWith("Remote configuration fetch failed").empty());
  EXPECT_EQ(Shares(), 0u);
  EXPECT_EQ(share->noticeText->text, "SHARES WHEN ONLINE") << "the press is answered";

  ServerOn();
  // Waits for the request as well as the mark: the mark clears with the check, while the fetch it
  // sets off reaches the server in its own time.
  ASSERT_TRUE(test::RunUntil(
      *game, [&] { return !Marked() && ConfigRequests() == 1; }, 10s));
  EXPECT_EQ(Calls("LoadBanner 320x50 Bottom"), 1u);
  EXPECT_EQ(Calls("LoadInterstitial"), 1u);
  EXPECT_EQ(Calls("LoadRewarded"), 1u);
  EXPECT_EQ(Shares(), 1u) << "the share made offline went once the server was back";
  EXPECT_NE(share->noticeText->text, "SHARES WHEN ONLINE") << "the notice tells the share";
  game->Run(9);
  EXPECT_EQ(ConfigRequests(), 1u) << "later checks online ask for nothing again";
  EXPECT_EQ(Calls("LoadInterstitial") + Calls("LoadRewarded"), 2u);
  EXPECT_EQ(Shares(), 1u);
  EXPECT_EQ(Fetches(), 1u);

  // Off again: of two shares the latest waits; a banner let go while it waited never loads.
  server.reset();
  // A little over the 4 s between checks, so at least one has found the server gone.
  game->Run(4.1);
  ASSERT_TRUE(Marked());
  share->ShareScreenshotWithText();
  // Lets the first share get through its capture and start waiting for the network before the
  // second one comes.
  game->Run(0.2);
  share->ShareScreenshotWithText();
  lf::test::Service<AdManager>().LoadBanner();
  lf::test::Service<AdManager>().DestroyBanner();
  game->Run(4.1);
  // Another check has passed offline, and neither of the two new shares has gone out.
  EXPECT_EQ(Shares(), 1u);
  ServerOn();
  ASSERT_TRUE(test::RunUntil(
      *game, [&] { return !Marked(); }, 10s));
  game->Frames(2);
  // One share from before plus one for the two made offline: the later replaces the earlier.
  EXPECT_EQ(Shares(), 2u) << "one share, the latest, and not lost";
  EXPECT_EQ(Calls("LoadBanner 320x50 Bottom"), 1u);
  EXPECT_EQ(ConfigRequests(), 0u) << "a new server, asked for nothing";
}

// A build with no remote configuration never asks for one, and says so once.
TEST(RemoteConfigurationTest, ABuildWithoutAnAddressSaysSoOnceAndNeverFetches) {
  GameSession game("Home");
  game.Run(0.5);
  // Asks a second time, so that the count of 1 below proves the line is not repeated.
  lf::test::Service<AppUpdateManager>().CheckRemoteConfigValues();  // as erasing all data does
  game.Run(0.5);
  EXPECT_EQ(CountLines("This build has no remote configuration: the update notice and the "
                       "more-games link stay as they are"),
            1u);
  EXPECT_EQ(CountLines("Fetching Data...."), 0u);
  EXPECT_TRUE(test::LinesStartingWith("FetchComplete").empty());
  EXPECT_TRUE(test::LinesStartingWith("Remote configuration fetch failed").empty());
}

}  // namespace
}  // namespace linefall
