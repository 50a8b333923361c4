// The update notice and the more-games link, fetched from a real HTTP server on 127.0.0.1.
#include "game/services/AppUpdateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopCloudServices.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/MoreBtns.h"
#include "game/services/ServiceTesting.h"
#include "platform/app/Application.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"
#include "support/HttpTestServer.h"

namespace linefall {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using lf::test::GameSession;
using lf::test::HttpTestRoute;
using test::CountLines;
using test::HasLine;
using test::LinesStartingWith;

// Short, so that a server slower than this fails within the test's patience.
constexpr long kTimeoutMs = 1000;
// Frames that run while the server holds its answer: each is one the fetch did not hold up.
constexpr int kFramesWhileHeld = 3;
// AwaitFetch recognises the outcome of a fetch by these two texts. The first is a prefix, because
// the fetch time follows it, while the second has no variable part. If the manager's wording
// changes, fetches go uncounted and the waits run into their 5 s limit.
constexpr const char* kLoaded = "Remote data loaded and ready for use. Last fetch time ";
constexpr const char* kUnsuccessful = "FetchComplete was unsuccessful\nLastFetchStatus: Failure";

// The remote configuration document: each value is the JSON text of its record.
std::string Document(const Json& update, const Json& moreGames) {
  // Both records are dumped twice: once to text and again as a string inside the outer object.
  // Update("7", true) arrives as "update_data": "{\"gameVersion\":\"7\", ...}", so a record can be
  // broken while the document around it still parses.
  return Json{{"update_data", update.dump()}, {"more_games", moreGames.dump()}}.dump();
}

Json Update(const std::string& gameVersion, bool shouldUpdate,
            const std::string& link = "https://example.org/update") {
  return {{"gameVersion", gameVersion}, {"link", link}, {"shouldUpdate", shouldUpdate}};
}

Json MoreGames(bool isActive, const std::string& link = "https://example.org/more") {
  return {{"games_link", link}, {"isActive", isActive}};
}

// The installed version's last character, which the remote "gameVersion" is compared with.
std::string Installed() {
  const std::string version = lf::Application::Version();
  // For a version ending in "3" this is "3". The version must not be empty, since size() - 1 would
  // wrap round and substr would throw.
  return version.substr(version.size() - 1);
}

// Picks "7" unless that is the installed character, then "8", so the result differs from
// Installed() for whatever version the build carries.
std::string NotInstalled() { return Installed() == "7" ? "8" : "7"; }

// Holds the server and a game that starts later. A test sets a route with Serve, calls Start, and
// then calls AwaitFetch once for each fetch; Refetch combines the next request with its wait.
// Serve may be called again between fetches to change what the same path answers, and the manager
// is reached as a service of the running game.
class AppUpdateTest : public ::testing::Test {
 protected:
  void Serve(HttpTestRoute route) { server.Route("/config", std::move(route)); }
  void Serve(const Json& update, const Json& moreGames) {
    Serve(HttpTestRoute{.body = Document(update, moreGames)});
  }

  // Starts the game against the server; its first fetch is under way when this returns.
  void Start(const std::string& scene = "Home") {
    // The callback runs while the session is built, so the address and the cloud services are in
    // place before the manager's first fetch. The route has to be served before this, or that
    // fetch finds no answer prepared.
    game.emplace(scene, lf::test::TestEngineOptions{}, [this](lf::Engine& engine) {
      engine.settings().Set("remoteConfigUrl", server.Url("/config"));
      // Answers come after real network time, as in a window.
      engine.services().settleNetwork = false;
      lf::DesktopCloudOptions options{.dataDir = engine.options().dataDir,
                                      .http = engine.services().http.get()};
      // With the usual 1000 ms a stuck fetch fails well inside the 5 s that AwaitFetch allows. A
      // test that wants another limit sets timeoutMs before Start, as the value is copied here.
      options.request.connectTimeoutMs = timeoutMs;
      options.request.totalTimeoutMs = timeoutMs;
      engine.services().cloud = std::make_unique<lf::DesktopCloudServices>(options);
    });
  }

  // Runs frames until the latest fetch has been handled; true when it was applied.
  bool AwaitFetch() {
    // Waits for one more handled fetch than the last call saw: with handled_ at 1 it runs frames
    // until the count is 2. The number of loaded lines is taken before waiting, so the result is
    // true only if this wait added one; a failed fetch raises the handled count alone and gives
    // false.
    const std::size_t awaited = handled_ + 1;
    const std::size_t loaded = LinesStartingWith(kLoaded).size();
    EXPECT_TRUE(test::RunUntil(
        *game, [&] { return FetchesHandled() >= awaited; }, 5s))
        << "the fetch was never handled";
    handled_ = FetchesHandled();
    return LinesStartingWith(kLoaded).size() > loaded;
  }

  // Whether frames run on, and the latest fetch stays pending, while the server holds on to its
  // answer (as in a window: a frame never waits for the network).
  bool FramesRunWhileTheAnswerIsHeld() {
    // handled_ is the count at the last AwaitFetch, so equality after three frames means the
    // answer has not been processed. This only means something while a fetch is open.
    game->Frames(kFramesWhileHeld);
    return FetchesHandled() == handled_;
  }

  static std::size_t FetchesHandled() {
    return LinesStartingWith(kLoaded).size() + CountLines(kUnsuccessful);
  }

  // Starts a fetch, as erasing all stored data does, and waits for it.
  bool Refetch() {
    // Expects the previous fetch to have been awaited already; with one still open, AwaitFetch
    // could return for that one.
    lf::test::Service<AppUpdateManager>().CheckRemoteConfigValues();
    return AwaitFetch();
  }

  AppUpdateManager& manager() { return lf::test::Service<AppUpdateManager>(); }
  bool PanelShown() { return manager().updatePanel->ActiveSelf(); }
  std::vector<std::string> VersionLines() {
    // The lines come back grouped by prefix, not in the order written, so the comparison in
    // VersionCheckTest says nothing about the order in which the manager wrote them. Where several
    // checks have run, the tests compare only the size.
    std::vector<std::string> lines;
    for (const char* prefix : {"Game Version is ", "Ordinal comparison: ", "Using Updated Version",
                               "Need force Update"}) {
      for (auto& line : LinesStartingWith(prefix)) lines.push_back(line);
    }
    return lines;
  }

  // Declared first: it outlives the game's transfers.
  lf::test::HttpTestServer server;
  // Empty until Start, so that a test can choose the route and the timeout first; nothing may go
  // through it before then.
  std::optional<GameSession> game;
  long timeoutMs = kTimeoutMs;  // the fetches' timeouts, as Start finds it

 private:
  std::size_t handled_ = 0;
};

TEST_F(AppUpdateTest, GoodRecordsAreAppliedOnLaunch) {
  Serve(Update(Installed(), true), MoreGames(true));
  const auto before = std::chrono::system_clock::now();
  Start();
  game->Frames(1);
  EXPECT_TRUE(HasLine("Fetching Data...."))
      << "asked for in the first frame, the connectivity check having found a connection";
  ASSERT_TRUE(AwaitFetch());

  const auto loaded = LinesStartingWith(kLoaded);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      loaded[0], std::regex(std::string(kLoaded) + R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\.)")))
      << loaded[0];
  EXPECT_GE(game->engine().services().cloud->Info().fetchTime, before - 1s);
  EXPECT_EQ(manager().updateConfigData.gameVersion, Installed());
  EXPECT_EQ(manager().updateConfigData.link, "https://example.org/update");
  EXPECT_TRUE(manager().updateConfigData.shouldUpdate);
  EXPECT_EQ(manager().moreGamesConfigData.games_link, "https://example.org/more");
  EXPECT_TRUE(manager().moreGamesConfigData.isActive);
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);
  EXPECT_FALSE(PanelShown());

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/config");
}

// The case's name also becomes part of the test's name. panelShown is the expected outcome; when
// shouldUpdate is true it also tells whether the texts are expected to differ.
struct VersionCase {
  const char* name;
  std::string gameVersion;
  bool shouldUpdate;
  bool panelShown;
};

// GoogleTest finds PrintTo through the parameter's namespace and prints the name instead of the
// object's bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class VersionCheckTest : public AppUpdateTest, public ::testing::WithParamInterface<VersionCase> {};

// Only the installed version's last character takes part, compared as text.
TEST_P(VersionCheckTest, ComparesTheLastCharacterOfTheInstalledVersion) {
  const VersionCase& c = GetParam();
  Serve(Update(c.gameVersion, c.shouldUpdate), MoreGames(false));
  Start();
  ASSERT_TRUE(AwaitFetch());
  EXPECT_EQ(PanelShown(), c.panelShown);
  if (!c.shouldUpdate) {
    EXPECT_TRUE(VersionLines().empty()) << "no check runs and none of its lines is written";
    return;
  }
  // With a check asked for, the panel is shown exactly when the texts differ, so the expected
  // wording follows from panelShown. If the installed mark is "3", a remote "3" gives "<3> and <3>
  // are equal.", while a longer remote text that merely ends in 3 is not equal and shows the
  // panel.
  const bool equal = !c.panelShown;
  const std::string mark = Installed();
  EXPECT_EQ(VersionLines(),
            (std::vector<std::string>{"Game Version is " + mark,
                                      "Ordinal comparison: <" + c.gameVersion + "> and <" + mark +
                                          "> are " + (equal ? "equal." : "not equal."),
                                      equal ? "Using Updated Version" : "Need force Update"}));
}

// TheWholeVersion is expected to show the panel although it names the installed version, because
// the full remote text is compared with a single character. GoogleTest needs each name to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCheckTest,
    ::testing::Values(VersionCase{"TheLastCharacter", Installed(), true, false},
                      VersionCase{"TheWholeVersion", lf::Application::Version(), true, true},
                      VersionCase{"AnotherCharacter", NotInstalled(), true, true},
                      VersionCase{"NoCheckAsked", NotInstalled(), false, false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST_F(AppUpdateTest, OnlyACheckFindingTheVersionsEqualHidesThePanelAgain) {
  Serve(Update(NotInstalled(), true), MoreGames(false));
  Start();
  ASSERT_TRUE(AwaitFetch());
  ASSERT_TRUE(PanelShown());
  const std::size_t lines = VersionLines().size();

  // The version now matches, but shouldUpdate is false, so no comparison takes place and the
  // visible panel stays. The third record differs only in that flag, which isolates the check as
  // what hides the panel.
  Serve(Update(Installed(), false), MoreGames(false));
  ASSERT_TRUE(Refetch());
  EXPECT_TRUE(PanelShown()) << "no check asked: the panel keeps its state";
  EXPECT_EQ(VersionLines().size(), lines);

  Serve(Update(Installed(), true), MoreGames(false));
  ASSERT_TRUE(Refetch());
  EXPECT_FALSE(PanelShown());
}

TEST_F(AppUpdateTest, TheMoreGamesButtonShowsFromTheNextAppearanceAfterAnAppliedRecord) {
  Serve(Update(Installed(), false), MoreGames(true));
  Start();
  lf::GameObject& early = game->world().CreateObject("MoreGames");
  early.AddComponent<MoreBtns>();
  game->Frames(1);
  EXPECT_FALSE(early.ActiveSelf()) << "a fresh install has no flag yet";
  ASSERT_TRUE(AwaitFetch());
  EXPECT_FALSE(early.ActiveSelf()) << "it decides once, on its first frame";

  lf::GameObject& later = game->world().CreateObject("MoreGames (next screen)");
  later.AddComponent<MoreBtns>();
  game->Frames(1);
  EXPECT_TRUE(later.ActiveSelf());

  Serve(Update(Installed(), false), MoreGames(false));
  ASSERT_TRUE(Refetch());
  // The default of -1 separates a stored 0 from a key that is not there.
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData", -1), 0);
  lf::GameObject& after = game->world().CreateObject("MoreGames (inactive record)");
  after.AddComponent<MoreBtns>();
  game->Frames(1);
  EXPECT_FALSE(after.ActiveSelf());
}

TEST_F(AppUpdateTest, ErasingAllDataFromTheGameplayScreenFetchesAgain) {
  Serve(Update(Installed(), true), MoreGames(true));
  Start("GamePlay");
  ASSERT_TRUE(AwaitFetch());
  ASSERT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);

  lf::test::Service<GamePlayUIManager>().OnYesButtonClick();
  EXPECT_FALSE(lf::Store::Main().HasKey("MoreGameData"));
  // The second request line is there without a frame having run, so the erase itself asks for the
  // new fetch. The flag is gone until that answer is applied.
  EXPECT_EQ(CountLines("Fetching Data...."), 2u);
  game->Frames(1);
  lf::GameObject& button = game->world().CreateObject("MoreGames");
  button.AddComponent<MoreBtns>();
  game->Frames(1);
  EXPECT_FALSE(button.ActiveSelf()) << "the screen right after the erase has no flag to read";

  ASSERT_TRUE(AwaitFetch());
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);
  EXPECT_EQ(server.Requests().size(), 2u);
}

struct LinkCase {
  const char* name;
  std::string link;
  bool opened;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class RemoteLinkTest : public AppUpdateTest, public ::testing::WithParamInterface<LinkCase> {};

// The links come from outside: whatever they hold, only web addresses reach the system's
// opener; the update button leaves the game either way.
TEST_P(RemoteLinkTest, OnlyWebAddressesAreOpened) {
  const LinkCase& c = GetParam();
  // The same link goes into both records, so each case covers the more-games button and the update
  // button. NotInstalled() with a check asked for brings up the update panel.
  Serve(Update(NotInstalled(), true, c.link), MoreGames(true, c.link));
  Start();
  ASSERT_TRUE(AwaitFetch());
  ASSERT_TRUE(PanelShown());

  lf::GameObject& button = game->world().CreateObject("MoreGames");
  MoreBtns& more = button.AddComponent<MoreBtns>();
  game->Frames(1);
  lf::test::Run().sounds.Clear();
  more.OnMoreBtns();
  EXPECT_EQ(lf::test::Run().sounds, std::vector<std::string>{"ButtonClick"});
  // OpenedUrls lists the links asked for, refused ones included; the log lines further down tell
  // the two apart.
  ASSERT_EQ(game->engine().app().OpenedUrls(), std::vector<std::string>{c.link});
  EXPECT_FALSE(game->engine().QuitRequested());

  ASSERT_EQ(game->Play("at 0 press AppUpdateManager.OpenLink"), "");
  EXPECT_EQ(game->engine().app().OpenedUrls(), (std::vector<std::string>{c.link, c.link}));
  EXPECT_TRUE(game->engine().QuitRequested());

  const std::string refused =
      "Refused to open '" + c.link + "': only http and https addresses are opened";
  EXPECT_EQ(CountLines("Open link: " + c.link), c.opened ? 2u : 0u);
  EXPECT_EQ(CountLines(refused), c.opened ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, RemoteLinkTest,
    ::testing::Values(LinkCase{"Https", "https://example.org/games?from=linefall", true},
                      LinkCase{"Http", "http://example.org/games", true},
                      LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"Script", "javascript:alert(document.cookie)", false},
                      LinkCase{"ExtraArgument", "https://example.org/ --new-window", false},
                      LinkCase{"Empty", "", false}, LinkCase{"SchemeOnly", "https://", false},
                      LinkCase{"Ftp", "ftp://example.org/linefall", false},
                      LinkCase{"AppIntent", "intent://details#Intent;scheme=market;end", false},
                      LinkCase{"LineBreak", "https://example.org/\nrm -rf ~", false},
                      LinkCase{"UpperCaseScheme", "HTTPS://example.org/games", true},
                      // Handed over as one argument, never through a shell: inert.
                      LinkCase{"ShellCharacters", "https://example.org/;reboot&`id`|$(id)>x",
                               true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A hostile or broken answer: the lines that say what was refused (each written once), whether
// the document itself was taken (only its records refused), and whether the server holds on to
// the answer for a while.
struct BadAnswer {
  const char* name;
  HttpTestRoute route;
  std::vector<std::string> refusals;
  // Also the value AwaitFetch must return: a document that parses counts as loaded even when both
  // of its records are refused.
  bool documentTaken = false;
  bool held = false;
};

void PrintTo(const BadAnswer& c, std::ostream* out) { *out << c.name; }

constexpr const char* kFetchFailed = "Remote configuration fetch failed: ";

BadAnswer FailedFetch(const char* name, HttpTestRoute route, bool held = false) {
  return {name, std::move(route), {kFetchFailed}, false, held};
}

// Takes the records as raw text, not Json, so that a record can be cut short or have the wrong
// shape. The document around them is still valid, so the fetch itself succeeds.
BadAnswer RefusedRecords(const char* name, const std::string& update, const std::string& more,
                         std::vector<std::string> refusals) {
  return {name,
          {.body = Json{{"update_data", update}, {"more_games", more}}.dump()},
          std::move(refusals),
          true};
}

class FailedFetchTest : public AppUpdateTest, public ::testing::WithParamInterface<BadAnswer> {
 protected:
  // The lines written since `since` that start with `prefix`, for each refusal.
  static void ExpectRefusalsSince(std::size_t since) {
    const auto lines = test::LinesSince(since);
    for (const std::string& prefix : GetParam().refusals) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }),
                1)
          << "one line starting with: " << prefix;
    }
  }
};

// A failed fetch or a refused record changes nothing: at launch the editor's records stay and no
// flag is written; after a good fetch its records, the flag and the panel stay, and its link
// still opens. The game runs on meanwhile.
TEST_P(FailedFetchTest, KeepsWhatWasThereAndNeverHoldsUpTheGame) {
  const BadAnswer& c = GetParam();
  Serve(c.route);
  Start();
  EXPECT_EQ(AwaitFetch(), c.documentTaken);
  ExpectRefusalsSince(0);
  EXPECT_EQ(manager().updateConfigData.link, "");
  EXPECT_FALSE(manager().moreGamesConfigData.isActive);
  EXPECT_FALSE(lf::Store::Main().HasKey("MoreGameData"));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(VersionLines().empty());

  // Puts a state in place that differs from the one at launch: panel shown, more games active,
  // flag 1. The checks after the next bad answer look for changes to these.
  Serve(Update(NotInstalled(), true), MoreGames(true));
  ASSERT_TRUE(Refetch());
  ASSERT_TRUE(PanelShown());

  Serve(c.route);
  // Taken after the good fetch and before the next request, so the refusals from launch are not
  // counted a second time.
  const std::size_t since = lf::Log::Lines().size();
  const std::size_t versionLines = VersionLines().size();
  const double before = game->engine().clock().Now();
  manager().CheckRemoteConfigValues();
  // Only held cases are checked here; the others may be answered within these three frames.
  if (c.held) {
    EXPECT_TRUE(FramesRunWhileTheAnswerIsHeld()) << "a frame waited for the answer";
  }
  EXPECT_EQ(AwaitFetch(), c.documentTaken);
  ExpectRefusalsSince(since);
  EXPECT_GT(game->engine().clock().Now(), before);
  EXPECT_EQ(VersionLines().size(), versionLines) << "no check runs on a refused record";
  EXPECT_EQ(manager().updateConfigData.gameVersion, NotInstalled());
  EXPECT_EQ(manager().updateConfigData.link, "https://example.org/update");
  EXPECT_TRUE(manager().updateConfigData.shouldUpdate);
  EXPECT_EQ(manager().moreGamesConfigData.games_link, "https://example.org/more");
  EXPECT_TRUE(manager().moreGamesConfigData.isActive);
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);
  EXPECT_TRUE(PanelShown());

  // A button made now reads the flag in its first frame, which shows that the kept flag still
  // takes effect and is not merely stored.
  lf::GameObject& button = game->world().CreateObject("MoreGames");
  MoreBtns& more = button.AddComponent<MoreBtns>();
  game->Frames(1);
  EXPECT_TRUE(button.ActiveSelf());
  more.OnMoreBtns();
  EXPECT_EQ(game->engine().app().OpenedUrls(), std::vector<std::string>{"https://example.org/more"})
      << "the link of the last good fetch, and nothing else, is opened";
}

// A delay of 60000 ms and one byte every 1000 ms both exceed the 1000 ms limit. The oversized
// answer is well formed and has 70 * 1024 = 71680 bytes of padding, so its size is what fails it.
// The number 1e400 is beyond the range of a double, about 1.8e308, and fails the whole document,
// whereas 1e308 fits and is refused later as a non-string. A cut-off record inside a valid
// document counts as a refused record, not as a failed fetch.
INSTANTIATE_TEST_SUITE_P(
    BadAnswers, FailedFetchTest,
    ::testing::Values(
        FailedFetch("MalformedJson", {.body = R"({"update_data": "{}", "more_games": )"}),
        FailedFetch("Oversized", {.body = Json{{"update_data", Update("0", true).dump()},
                                               {"more_games", MoreGames(false).dump()},
                                               {"padding", std::string(70 * 1024, 'x')}}
                                              .dump()}),
        FailedFetch("SlowerThanTheTimeout",
                    {.body = Document(Update("0", false), MoreGames(false)), .delayMs = 60'000},
                    true),
        FailedFetch("TricklingOneByteASecond",
                    {.body = Document(Update("0", false), MoreGames(false)), .trickleMs = 1000},
                    true),
        FailedFetch("NeverAnswers", {.stall = true}, true),
        FailedFetch("ServerError", {.status = 500, .body = Document(Update("0", false), {})}),
        FailedFetch("NotFound", {.status = 404, .body = Document(Update("0", false), {})}),
        FailedFetch("RedirectLoop", {.status = 302, .headers = {{"Location", "/config"}}}),
        FailedFetch("RedirectToAFile",
                    {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}}),
        FailedFetch("NumberTooLargeForADouble",
                    {.body = R"({"update_data": 1e400, "more_games": "{}"})"}),
        RefusedRecords("RecordsThatAreNotObjects", "{\"shouldUpdate\": tru", "[1, 2]",
                       {"update_data is not a JSON object; the previous update record stays",
                        "more_games is not a JSON object; the previous more-games record stays"}),
        RefusedRecords(
            "FieldsOfTheWrongType",
            R"({"gameVersion": 7, "link": ["https://example.org/other"], "shouldUpdate": "yes"})",
            R"({"games_link": {"href": "https://example.org/other"}, "isActive": "true"})",
            {"update_data has values of the wrong type (\"gameVersion\": expected a string; "
             "\"link\": expected a string; \"shouldUpdate\": expected a boolean); the previous "
             "update record stays",
             "more_games has values of the wrong type (\"games_link\": expected a string; "
             "\"isActive\": expected a boolean); the previous more-games record stays"}),
        RefusedRecords("HugeAndNegativeNumbers",
                       R"({"gameVersion": -1, "link": 1e308, "shouldUpdate": 1})",
                       R"({"games_link": -9223372036854775808, "isActive": 18446744073709551615})",
                       {"update_data has values of the wrong type",
                        "more_games has values of "
                        "the wrong type"})),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

// Each record is taken or refused on its own.
TEST_F(AppUpdateTest, ARefusedRecordLeavesTheOtherOneApplied) {
  Serve(Update(NotInstalled(), true), MoreGames(true));
  Start();
  ASSERT_TRUE(AwaitFetch());
  ASSERT_TRUE(PanelShown());

  // This record holds 0 where a boolean belongs and has no games_link. The expected message names
  // isActive alone, so a missing field is not reported as a wrong type, and the earlier link and
  // flag both stay.
  Serve(Update(Installed(), true, "https://example.org/newer"), {{"isActive", 0}});
  ASSERT_TRUE(Refetch());
  EXPECT_EQ(manager().updateConfigData.link, "https://example.org/newer");
  EXPECT_FALSE(PanelShown()) << "the update record was taken and checked";
  EXPECT_EQ(CountLines("more_games has values of the wrong type (\"isActive\": expected a "
                       "boolean); the previous more-games record stays"),
            1u);
  EXPECT_TRUE(manager().moreGamesConfigData.isActive);
  EXPECT_EQ(manager().moreGamesConfigData.games_link, "https://example.org/more");
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);
}

TEST_F(AppUpdateTest, AHeldAnswerArrivesWhileTheGameRunsOn) {
  timeoutMs = 60'000;  // only the answer ends the fetch
  Serve(
      HttpTestRoute{.body = Document(Update(NotInstalled(), true), MoreGames(true)), .held = true});
  Start();
  EXPECT_TRUE(FramesRunWhileTheAnswerIsHeld());
  EXPECT_FALSE(PanelShown());
  // Until now the server has kept the answer back; releasing it lets the pending fetch finish, so
  // no second request is needed.
  server.Release();
  ASSERT_TRUE(AwaitFetch());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(lf::Store::Main().GetInt("MoreGameData"), 1);
}

}  // namespace
}  // namespace linefall
