// What the game reads from outside, as a hostile user leaves it: files that are not files, files
// of any size, and content that cannot run. Each is refused with one clear line, at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/app/BuildInfo.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Counts line ends, so a last line without one is not counted.
std::size_t LinesOf(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Gives each test a temporary folder of its own, with the game's data directory inside it. The
// seed is fixed so that runs repeat.
class BoundedInputTest : public ::testing::Test {
 protected:
  fs::path Data() const { return dir.path() / "data"; }
  std::vector<std::string> Headless(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--headless", "--data-dir", Data().string(), "--seed", "7"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // ASSERT_EQ needs a function returning void. On failure it leaves this helper only, and the test
  // goes on.
  void Fifo(const fs::path& file) const { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file; }

  test::TempDir dir;
};

// A FIFO opened to read or write waits for the other end; /dev/zero never ends. Before, each of
// these hung the run or grew it until it aborted.
TEST_F(BoundedInputTest, FilesThatAreNotRegularOrTooLargeAreRefusedWithALine) {
  // `make` prepares the files once the data directory is empty, and `says` is a part of the
  // output, not the whole of it.
  struct Case {
    const char* name;
    std::function<void()> make;
    std::vector<std::string> args;
    int exit;
    std::string says;
  };
  const fs::path fifo = dir.path() / "fifo";
  const std::vector<std::string> briefly = {"--until", "2"};
  // Ends the run early in the cases where the game is expected to start despite the bad file.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), briefly.begin(), briefly.end());
    return more;
  };
  // The exit code tells the outcomes apart: 2 for a script that cannot be read, 1 for a bad option
  // value, and 0 where the game runs on without the file. The 5 MB settings are 5 << 20 = 5242880
  // spaces after "{}", over the limit of 4194304, and still valid JSON, so size is the one thing
  // wrong with them.
  const Case cases[] = {
      {"the script is /dev/zero",
       [] {},
       {"--script", "/dev/zero"},
       2,
       "cannot read the script /dev/zero: it is not a regular file"},
      {"the script is a FIFO",
       [&] { Fifo(fifo); },
       {"--script", fifo.string()},
       2,
       "it is not a regular file"},
      {"the settings are /dev/urandom", [] {}, with({"--settings", "/dev/urandom"}), 0,
       "Settings file /dev/urandom is not a regular file; using defaults"},
      {"settings.json links to /dev/zero",
       [&] { fs::create_symlink("/dev/zero", Data() / "settings.json"); }, with({}), 0,
       "settings.json is not a regular file; using defaults"},
      {"settings.json is a FIFO", [&] { Fifo(Data() / "settings.json"); }, with({}), 0,
       "settings.json is not a regular file; using defaults"},
      {"settings.json is 5 MB",
       [&] { std::ofstream(Data() / "settings.json") << "{}" << std::string(5 << 20, ' '); },
       with({}), 0, "settings.json is larger than 4194304 bytes; using defaults"},
      {"linefall.log is a FIFO", [&] { Fifo(Data() / "linefall.log"); }, with({}), 0,
       "linefall.log is not a regular file; the log is not kept on disk"},
      {"messaging_token links to /dev/zero",
       [&] { fs::create_symlink("/dev/zero", Data() / "messaging_token"); }, with({}), 0,
       "messaging_token is not a regular file; a new token replaces it"},
      {"messaging_token is a FIFO", [&] { Fifo(Data() / "messaging_token"); }, with({}), 0,
       "messaging_token is not a regular file; a new token replaces it"},
      {"a frame of 1e-300 s", [] {}, {"--dt", "1e-300"}, 1, "bad value '1e-300' for --dt"},
      {"a frame under a millisecond", [] {}, {"--dt", "0.0009"}, 1, "bad value '0.0009' for --dt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left. A symbolic link is removed itself, not its target, and the
    // old FIFO has to go because mkfifo fails on a name that exists.
    fs::remove_all(Data());
    fs::remove(fifo);
    fs::create_directories(Data());
    c.make();
    const auto run = test::RunGame(Headless(c.args));
    EXPECT_EQ(run.exitCode, c.exit) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// An installed copy of the game over a copy of the shipped content with one change: the checker
// reports what would stop the game, in one line, and fast.
class ContentCheckTest : public BoundedInputTest {
 protected:
  void SetUp() override {
    const fs::path share = dir.path() / "prefix" / "share" / "linefall";
    fs::create_directories(dir.path() / "prefix" / "bin");
    fs::create_directories(share);
    std::error_code ec;
    // A hard link saves copying the binary. It cannot be made across file systems, so the error is
    // caught in `ec` and a copy is made instead.
    fs::create_hard_link(LINEFALL_GAME_BINARY, binary, ec);
    if (ec) fs::copy_file(LINEFALL_GAME_BINARY, binary);
    // Linked and not copied, as the cases change the content folder only.
    fs::create_directory_symlink(build::kAssetDir, share / "assets");
  }
  // A fresh copy of the shipped content, for one case.
  fs::path FreshContent() {
    const fs::path content = dir.path() / "prefix" / "share" / "linefall" / "content";
    // Without this, one case's change would still be there in the next, and two problems could be
    // reported.
    fs::remove_all(content);
    fs::copy(build::kContentDir, content, fs::copy_options::recursive);
    return content;
  }
  static nlohmann::json Read(const fs::path& file) { return test::ReadJson(file); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // game is started.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  // Built from `dir`, which as a member of the base class is constructed first.
  fs::path binary = dir.path() / "prefix" / "bin" / "linefall";
};

TEST_F(ContentCheckTest, ContentThatCannotRunIsReportedInOneLine) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    std::string says;
  };
  auto star = [](const fs::path& c) { return c / "templates" / "Star.json"; };
  const Case cases[] = {
      {"a scene list without GamePlay",
       [](const fs::path& c) {
         auto project = Read(c / "project.json");
         auto& scenes = project["scenes"];
         // The shipped list has to contain the scene, since an end iterator cannot be erased.
         scenes.erase(std::find(scenes.begin(), scenes.end(), "GamePlay"));
         Write(c / "project.json", project.dump());
       },
       "project.json: the scene list lacks 'GamePlay', which the game opens"},
      {"5,000 copies of a component",
       [&](const fs::path& c) {
         auto t = Read(star(c));
         // Items count from 0, so with 4096 allowed the first one too many is number 4096, the
         // index the message names.
         t["components"] = nlohmann::json(std::vector<nlohmann::json>(5000, t["components"][0]));
         Write(star(c), t.dump());
       },
       "templates/Star.json#/components/4096: an array of more than 4096 items"},
      {"a 65 MB template",
       [&](const fs::path& c) {
         // Trailing spaces keep the JSON valid, leaving size as the sole problem: 65 << 20 is
         // 68157440 bytes against a limit of 1048576.
         Write(star(c), Read(star(c)).dump() + std::string(65 << 20, ' '));
       },
       "templates/Star.json: the file is larger than 1048576 bytes"},
      {"a component type of half a megabyte",
       [&](const fs::path& c) {
         auto t = Read(star(c));
         t["components"][0]["type"] = std::string(500000, 'X');
         Write(star(c), t.dump());
       },
       "templates/Star.json#/components/0/type: a string longer than 1024 bytes"},
      {"a member named twice",
       [](const fs::path& c) {
         // Written as raw text because a JSON object built in code holds a name once. The second
         // value is out of range too, yet the repeated name is what must be reported.
         Write(c / "data" / "BouncyMaterial.json",
               R"({"type": "PhysicsMaterial2D", "bounciness": 0.9, "bounciness": 1e30})");
       },
       "data/BouncyMaterial.json#/bounciness: the member 'bounciness' appears twice"},
      {"a bounciness of 1e30",
       [](const fs::path& c) {
         Write(c / "data" / "BouncyMaterial.json",
               R"({"type": "PhysicsMaterial2D", "bounciness": 1e30})");
       },
       "data/BouncyMaterial.json#/bounciness: the number 1e+30 is outside 0 to 1"},
      {"a template named by an absolute path",
       [](const fs::path& c) {
         const fs::path level = c / "templates" / "levels" / "Level01.json";
         std::ifstream in(level);
         std::string text((std::istreambuf_iterator<char>(in)), {});
         const std::string from = R"("template": "Star")";
         // Matches the file's exact spacing. If the text were not found, replace() would throw and
         // the case would fail, not pass unchanged. The message is checked by its tail, as the
         // path differs on each run.
         text.replace(text.find(from), from.size(),
                      R"("template": ")" + (c / "templates" / "Star").string() + "\"");
         Write(level, text);
       },
       "is not a relative name inside its folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(FreshContent());
    const auto run = test::RunGameFrom(binary, {"--check-content"});
    // Output is cut to 2000 characters in failure messages, since a case may feed in half a
    // megabyte.
    EXPECT_EQ(run.exitCode, 1) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output.substr(0, 2000);
    // Exactly one line: a second message about the same problem fails the case as well.
    EXPECT_EQ(LinesOf(run.output), 1u) << run.output.substr(0, 2000);
    // The type name of 500000 characters would break this bound if it were quoted whole.
    EXPECT_LT(run.output.size(), 400u) << "a long input is quoted short";
  }
}

}  // namespace
}  // namespace lf
