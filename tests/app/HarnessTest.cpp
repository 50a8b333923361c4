// The game's command line and automation harness, run as a separate process.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/app/BuildInfo.h"
#include "platform/store/Store.h"
#include "support/HttpTestServer.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Runs the real game binary as a child process and judges it from outside, by its exit status, its
// output and the JSON dumps its scripts ask for. A test writes a script, wraps it in a headless
// command line, waits for the run to end, then reads the dumps back. Runs within one test share a
// data folder, so what one stores the next one finds; gtest builds a new fixture for each test.
// Two tests also hold the store themselves while the game runs, to make its saves fail.
class HarnessTest : public ::testing::Test {
 protected:
  // Writes the text to script0.txt, script1.txt and so on, and returns the path. The temporary
  // stream closes at the end of its statement, so the text is on disk before the game starts.
  std::string Script(const std::string& text) {
    auto file = dir.path() / ("script" + std::to_string(scripts++) + ".txt");
    std::ofstream(file) << text;
    return file.string();
  }
  // The data folder is a subfolder, so scripts and dumps beside it stay out of the game's own
  // files. The caller's arguments follow the fixed ones.
  std::vector<std::string> Headless(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", (dir.path() / "data").string(),
                                     "--seed", "7"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string Out(const char* name) { return (dir.path() / name).string(); }

  test::TempDir dir;
  // Numbers the scripts in the order they are written; expected error texts can depend on it.
  int scripts = 0;
};

// The sanitizer build checks its own runs for leaks with the suppressions built in: a run with a
// screenshot, given none of the test run's settings for the leak checker, exits 0.
TEST_F(HarnessTest, ASanitizerRunWithAScreenshotExitsCleanOnItsOwn) {
  if (!build::kAddressSanitizer) GTEST_SKIP() << "only the sanitizer build checks for leaks";
  const char* options = std::getenv("LSAN_OPTIONS");
  const std::string kept = options ? options : "";
  unsetenv("LSAN_OPTIONS");
  const test::GameRun run =
      test::RunGame(Headless({"--script", Script("at 0.2 screenshot " + Out("s.png") + "\n")}));
  if (options) setenv("LSAN_OPTIONS", kept.c_str(), 1);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(Out("s.png")));
}

TEST_F(HarnessTest, AScriptedRunDumpsTheFreshInstallState) {
  auto run = test::RunGame(Headless({"--script", Script("at 0.5 dump " + Out("d.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = test::ReadJson(Out("d.json"));
  // With no --dt given, 0.5 s falls on frame 30, so a step is 1/60 s.
  EXPECT_EQ(dump["frame"], 30);
  EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(dump["sceneIndex"], 0);
  EXPECT_EQ(dump["screen"], nlohmann::json({1080, 1920}));
  EXPECT_EQ(dump["statics"]["Constance.Currentlevel"], 0);
  EXPECT_EQ(dump["statics"]["Constance.isShowEntryAnimation"], false);
  // Compares the whole object, so an added or missing progress field fails too.
  EXPECT_EQ(dump["progress"],
            nlohmann::json(
                {{"Points", 0}, {"LevelCompleted", 0}, {"IsSoundOn", true}, {"IsMusicOn", true}}));
  EXPECT_TRUE(dump["objects"].is_array());
  EXPECT_TRUE(dump["log"].is_array());
  EXPECT_TRUE(dump["openedUrls"].is_array());
}

TEST_F(HarnessTest, StoreWritesLastAcrossRuns) {
  // The skin's name has a space and no quotes: the value runs to the end of the line. Points must
  // come back as a number, 150, not as text.
  ASSERT_EQ(test::RunGame(Headless({"--script", Script("at 0 store-set Points 150\nat 0 store-set "
                                                       "CurrentSkin Blue Ball\n")}))
                .exitCode,
            0);
  auto run = test::RunGame(Headless({"--script", Script("at 0 dump " + Out("d.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = test::ReadJson(Out("d.json"));
  EXPECT_EQ(dump["store"]["Points"], 150);
  EXPECT_EQ(dump["store"]["CurrentSkin"], "Blue Ball");
  EXPECT_EQ(dump["progress"]["Points"], 150);
}

TEST_F(HarnessTest, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string says;
  };
  std::vector<Case> cases = {
      {Headless({"--script", Script("at 0 quit\n")}), 0, ""},
      {Headless({"--until", "0.25"}), 0, ""},
      {Headless({"--script", Script("at 0 tap 1\n")}), 2, "script1.txt:1: tap takes X Y"},
      {Headless({"--script", Script("\nat 0.1 press Nobody.Nothing\n")}), 2, "script line 2"},
      {Headless({"--script", (dir.path() / "missing.txt").string()}), 2, "cannot read the script"},
      {Headless({"--frobnicate"}), 1, "unknown option '--frobnicate'"},
      {Headless({"--screen", "big"}), 1, "bad value 'big' for --screen"},
      {Headless({"--level", "61"}), 1, "bad value '61' for --level"},
      {Headless({"--level", "3", "--level", "4"}), 1, "--level is given twice"},
      {Headless({"--headless"}), 1, "--headless is given twice"},
      {Headless({"--scene", "Nowhere"}), 1, "Scene 'Nowhere' is not in the scene list"},
      {Headless({"--script", dir.path().string()}), 2, "is a directory"},
      {Headless({"--until", "nan"}), 1, "bad value 'nan' for --until"},
      {Headless({"--until", "inf"}), 1, "bad value 'inf' for --until"},
      {Headless({"--dt", "nan"}), 1, "bad value 'nan' for --dt"},
      {Headless({"--dt", "1e308"}), 1, "bad value '1e308' for --dt"},
      {Headless({"--script", Script("at 0 drag 1e308 0 inf nan\n")}), 2, "drag takes"},
  };
  // A level whose layout is still to come (null in the shipped catalogue) is refused.
  const auto levels = test::ReadJson(fs::path(build::kContentDir) / "data" / "LevelData.json")
                          .value("levelObj", nlohmann::json::array());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i].is_null()) continue;
    const std::string level = std::to_string(i + 1);
    cases.push_back({Headless({"--level", level}), 1, "level " + level + " has no layout yet"});
    break;
  }
  for (const Case& c : cases) {
    auto run = test::RunGame(c.args);
    EXPECT_EQ(run.exitCode, c.exit) << c.args.back() << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// A damaged store's name or SQLite's words on it can reach the log as bytes that are not UTF-8.
TEST_F(HarnessTest, TheDumpKeepsTextThatIsNotUtf8) {
  // In UTF-8, E9 opens a three-byte sequence but a space follows it, and FF is never valid. Each
  // becomes one U+FFFD (EF BF BD), and the space between them survives.
  auto run = test::RunGame(Headless(
      {"--script", Script("at 0 store-set Name caf\xE9 \xFF\nat 0 dump " + Out("d.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto dump = test::ReadJson(Out("d.json"));
  EXPECT_EQ(dump["store"]["Name"], "caf\xEF\xBF\xBD \xEF\xBF\xBD") << "each bad byte a U+FFFD";
}

TEST_F(HarnessTest, UntilStopsAtThatGameTime) {
  // Steps of 0.1 s put the dump at 0.5 s on frame 5. The one at 5 s lies beyond the end at 1 s, so
  // its file must not appear.
  auto run = test::RunGame(
      Headless({"--until", "1", "--dt", "0.1", "--script",
                Script("at 0.5 dump " + Out("a.json") + "\nat 5 dump " + Out("b.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadJson(Out("a.json"))["frame"], 5);
  EXPECT_FALSE(std::filesystem::exists(Out("b.json")));
}

// Steps due in the same frame reach the game as a window's events between two frames do: a
// press and its first moves together, and a press that starts on a button and drags off it.
TEST_F(HarnessTest, StepsInOneFrameAreOneFramesEvents) {
  auto run = test::RunGame(Headless(
      {"--level", "2", "--screen", "540x960", "--script",
       Script("at 1 down 100 620\nat 1 move 200 660\nat 1 move 300 700\nat 1.2 dump " +
              Out("held.json") + "\nat 1.3 up\nat 1.5 down-on HintManager.OnHintButtonClick\n" +
              "at 1.5 move 150 800\nat 1.6 up\nat 1.7 dump " + Out("off.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto held = test::ReadJson(Out("held.json"));
  auto find = [](const nlohmann::json& dump, const std::string& component) {
    std::vector<nlohmann::json> found;
    for (const auto& o : dump["objects"]) {
      if (o["activeInHierarchy"] && o["components"].contains(component))
        found.push_back(o["components"][component]);
    }
    return found;
  };
  const auto camera = std::ranges::find_if(
      held["objects"], [](const auto& o) { return o["components"].contains("Camera"); });
  ASSERT_NE(camera, held["objects"].end());
  const double units =
      960 / (2 * (*camera)["components"]["Camera"]["orthographicSize"].get<double>());
  auto lines = find(held, "Line");
  ASSERT_EQ(lines.size(), 1u) << "the stroke shows before the tap to start";
  EXPECT_NEAR(lines[0]["startPosition"][0].get<double>(), (100 - 270) / units, 0.01);
  EXPECT_NEAR(lines[0]["startPosition"][1].get<double>(), (480 - 620) / units, 0.01);
  EXPECT_NEAR(lines[0]["endPosition"][0].get<double>(), (300 - 270) / units, 0.01);

  auto off = test::ReadJson(Out("off.json"));
  const auto game = find(off, "GamePlayUIManager");
  ASSERT_EQ(game.size(), 1u);
  EXPECT_TRUE(game[0]["IsGameStarted"]) << "the release started the level";
  EXPECT_FALSE(game[0]["HintPanel"]) << "released off the button";
  EXPECT_LE(find(off, "Line").size(), 1u) << "the press on the hint button drew nothing";
}

// The game from launch, as a player starts it, with its remote configuration on a local server.
TEST_F(HarnessTest, ARunFromLaunchStartsEveryLongLivedService) {
  test::HttpTestServer server;
  server.Route(
      "/config.json",
      {.body =
           R"({"update_data": "{\"gameVersion\": \"0\", \"shouldUpdate\": true}",)"
           R"( "more_games": "{\"games_link\": \"https://example.com/more\", \"isActive\": true}"})"});
  fs::create_directories(dir.path() / "data");
  std::ofstream(dir.path() / "data" / "settings.json")
      << R"({"remoteConfigUrl": ")" << server.Url("/config.json") << R"("})";
  auto run =
      test::RunGame(Headless({"--script", Script("at 0 network on\nat 1.5 dump " + Out("a.json") +
                                                 "\nat 9 dump " + Out("b.json") + "\n")}));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  auto splash = test::ReadJson(Out("a.json"));
  EXPECT_EQ(splash["scene"], "SplashScene");
  auto home = test::ReadJson(Out("b.json"));
  EXPECT_EQ(home["scene"], "Home");
  EXPECT_EQ(home["statics"]["SceneHandler.lastScene"], "SplashScene");
  EXPECT_EQ(home["store"]["MoreGameData"], 1) << "the fetched records were applied";
  int playing = 0;
  std::string label;
  for (const auto& o : home["objects"]) {
    if (o["path"] == "Services/SoundManager/Music")
      playing += o["components"]["AudioSource"]["playing"].get<bool>();
  }
  for (const auto& o : splash["objects"]) {
    if (o["path"] == "Canvas/Percent") label = o["components"]["Text"]["text"];
  }
  EXPECT_EQ(playing, 1) << "one music track";
  EXPECT_EQ(label, "100%") << "the splash bar full, holding before the home screen";
  auto log = home["log"].get<std::vector<std::string>>();
  auto count = [&](std::string_view line) {
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& l) { return l.rfind(line, 0) == 0; });
  };
  EXPECT_EQ(count("Fetching Data...."), 1);
  EXPECT_EQ(count("Remote data loaded and ready for use."), 1);
  EXPECT_EQ(count("Using Updated Version"), 1);
  EXPECT_EQ(count("Sdk in initialized!!"), 1);
  EXPECT_EQ(count("Internet checking is only supported on Android."), 4)
      << "the first frame, then a check at 0, 4 and 8 s";
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The routine lines (a connectivity check every 4 s, the advert provider's) go to the log file
// and the dump; the terminal gets them only with --verbose, and always gets the errors.
TEST_F(HarnessTest, TheTerminalShowsRoutineLinesOnlyWhenVerbose) {
  // The connectivity check's line, every 4 s on the desktop.
  constexpr const char* kDesktopCheck = "Internet checking is only supported on Android.";
  fs::create_directories(dir.path() / "data");
  std::ofstream(dir.path() / "data" / "settings.json") << R"({"noSuchSetting": 1})";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "default");
    fs::remove(dir.path() / "data" / "linefall.log");
    std::vector<std::string> args =
        Headless({"--until", "5", "--script",
                  Script("at 0 network on\nat 4.5 dump " + Out("d.json") + "\n")});
    if (verbose) args.push_back("--verbose");
    auto run = test::RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const char* routine : {kDesktopCheck, "Sdk in initialized!!"}) {
      EXPECT_EQ(run.output.find(routine) != std::string::npos, verbose) << routine;
    }
    EXPECT_NE(run.output.find("[error] Settings file"), std::string::npos) << run.output;

    std::ifstream file(dir.path() / "data" / "linefall.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(std::string(" ") + kDesktopCheck + "\n"), std::string::npos);
    EXPECT_NE(text.str().find(" ERROR Settings file"), std::string::npos);
    auto log = test::ReadJson(Out("d.json"))["log"].get<std::vector<std::string>>();
    EXPECT_GE(std::count(log.begin(), log.end(), kDesktopCheck), 2) << "at 0 and 4 s at least";
  }
}

TEST_F(HarnessTest, TheGamesContentChecksClean) {
  auto run = test::RunGame({"--check-content"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Two copies of the game on one data folder would overwrite each other's progress: the second
// finds the first's lock, says so once, and saves nothing; once the first is gone, saves resume.
TEST_F(HarnessTest, ASecondCopyOnTheSameFolderSavesNothingAndSaysSo) {
  const fs::path file = dir.path() / "data" / "store.db";
  // Two writes at different times give the second copy more than one occasion to save, which the
  // one-line check below needs.
  const std::string saveTwice = "at 0 store-set Points 150\nat 0.1 store-set Points 160\n";
  {
    Store first(file);  // the copy already running, in this process
    first.SetInt("Points", 40);
    ASSERT_TRUE(first.Save());
    auto run = test::RunGame(Headless({"--script", Script(saveTwice)}));
    // The game plays on; the harness, asked outright to store a value, reports it was not kept.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("the store could not be saved"), std::string::npos) << run.output;
    const std::string line = "is in use by another copy of the game; this one runs without saving";
    const auto at = run.output.find(line);
    ASSERT_NE(at, std::string::npos) << run.output;
    // Searches again from just past the first match, so any hit is a repeat.
    EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "one line, not one per save";
    EXPECT_EQ(run.output.find("store: not saved"), std::string::npos) << run.output;
  }
  // The temporary store is gone at the end of this statement, so it does not stand in the way of
  // the next run.
  EXPECT_EQ(Store(file).GetInt("Points"), 40) << "the first copy's progress stands";
  ASSERT_EQ(test::RunGame(Headless({"--script", Script(saveTwice)})).exitCode, 0);
  // The same script now succeeds, and the later of its two writes is the one kept.
  EXPECT_EQ(Store(file).GetInt("Points"), 160);
}

// A second copy tells the player on screen that nothing is saved; one that changed progress it
// cannot save ends as a failure and says what was lost, one that only looked around changed
// nothing and ends as a success.
TEST_F(HarnessTest, ASecondCopyThatLosesProgressDoesNotEndAsASuccess) {
  const fs::path file = dir.path() / "data" / "store.db";
  ASSERT_EQ(test::RunGame(Headless({"--until", "1"})).exitCode, 0);  // the defaults stored
  Store first(file);  // the copy already running, in this process
  const fs::path solution = fs::path(build::kContentDir) / "solutions" / "level-01.txt";
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  const Case cases[] = {
      {Headless({"--until", "2", "--script", Script("at 1 dump " + Out("d.json") + "\n")}), 0},
      {Headless({"--level", "1", "--until", "8", "--script", solution.string()}), 1},
  };
  for (const Case& c : cases) {
    auto run = test::RunGame(c.args);
    EXPECT_EQ(run.exitCode, c.exit) << run.output;
    EXPECT_EQ(
        run.output.find("were not saved: another copy of the game holds") != std::string::npos,
        c.exit != 0)
        << run.output;
  }
  EXPECT_EQ(first.GetInt("LevelComplete"), 0) << "the first copy's progress stands";
  bool shown = false;
  const auto dump = test::ReadJson(Out("d.json"));
  for (const auto& o : dump["objects"]) {
    shown |= o["path"] == "Services/NotSaved" && o["activeInHierarchy"].get<bool>();
  }
  EXPECT_TRUE(shown) << "the player is told on screen";
}

// A run whose saves another program's lock refuses to the end loses progress: it says so and
// does not exit as a success.
TEST_F(HarnessTest, ARunThatCouldNotSaveItsProgressFails) {
  const fs::path file = dir.path() / "data" / "store.db";
  { Store(file).Save(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none until its first
  // statement, and the game could save. The lock must last for the whole run.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto run = test::RunGame(Headless({}));  // the first launch stores the shop's defaults
  // Closing the connection rolls back the open transaction and frees the lock.
  sqlite3_close(other);
  // Status 1 here, against 2 in the test above, where a script command failed: this run has no
  // script.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("could not be saved"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lf
