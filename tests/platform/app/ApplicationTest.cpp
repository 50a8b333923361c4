/*
 * Checks which links the application agrees to open and how it records them, then how a settings
 * file is laid over built-in defaults. The log is the main witness: it is shared static state, so
 * a test turns its echo off, clears it, runs one call and reads the lines that call left. The
 * settings tests write a real file into a temporary folder, load it into a fresh Settings object
 * and compare both the values and the number of error lines.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/app/Settings.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

TEST(Application, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.linefall.game", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/a", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"ftp://example.com", false},
      {"https://example.com/ --new-window", false},
      {"https://example.com/\nsecond", false},
      {"", false},
  };
  Log::Echo(false);
  Application app({.dataPath = "/tmp"});
  for (const Case& c : cases) {
    // Cleared for each address, so the front line belongs to this call; rfind with position 0
    // matches only at the start of that line.
    Log::Clear();
    EXPECT_EQ(app.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(Log::Lines().front().rfind(c.opened ? "Open link: " : "Refused to open", 0), 0u)
        << c.url;
  }
  // Refused addresses count too: 3 of the 10 rows open and 7 are refused, yet the record holds 10.
  EXPECT_EQ(app.OpenedUrls().Size(), std::size(cases)) << "every address asked for is recorded";
  Log::Echo(true);
}

// A run that opens links for hours keeps the most recent ones, and counts those let go.
TEST(Application, OpenedLinksAreBoundedWithADroppedCount) {
  Log::Echo(false);
  Application app({.dataPath = "/tmp"});
  // Three over the limit pushes out addresses 0, 1 and 2, which leaves number 3 at index 0.
  const std::size_t opened = Application::kKeptUrls + 3;
  for (std::size_t i = 0; i < opened; ++i) app.OpenURL("https://example.com/" + std::to_string(i));
  EXPECT_EQ(app.OpenedUrls().Size(), Application::kKeptUrls);
  EXPECT_EQ(app.OpenedUrls().Dropped(), 3u);
  EXPECT_EQ(app.OpenedUrls()[0], "https://example.com/3") << "the oldest go first";
  EXPECT_EQ(app.OpenedUrls().Back(), "https://example.com/" + std::to_string(opened - 1));
  Log::Echo(true);
}

TEST(Settings, FileValuesOverDefaultsAndUnknownMembersAreErrorLines) {
  test::TempDir dir;
  auto file = dir.path() / "settings.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(file) << R"({"remoteConfigUrl": "http://127.0.0.1:8080/config.json",
                            "ads": {"fill": false, "loadSeconds": 0.5},
                            "adz": 1, "storeUrl": 3})";
  Log::Echo(false);
  Log::Clear();
  Settings s;
  s.Load(file, true);
  EXPECT_EQ(s.String("remoteConfigUrl"), "http://127.0.0.1:8080/config.json");
  EXPECT_FALSE(s.Bool("ads.fill"));
  EXPECT_EQ(s.Number("ads.loadSeconds"), 0.5);
  // The file's "ads" object leaves this member out, so a nested object is merged member by member
  // and does not replace the whole group.
  EXPECT_EQ(s.Number("ads.rewardedSeconds"), 5) << "a default";
  EXPECT_EQ(s.String("storeUrl"), "https://play.google.com")
      << "a value of the wrong type is refused";
  auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown setting 'adz'"), std::string::npos);
  EXPECT_NE(lines[1].find("'storeUrl' has the wrong type"), std::string::npos);

  Log::Clear();
  std::ofstream(file) << "{not json";
  // A new object, so that no value from the first load can pass for a default.
  Settings broken;
  broken.Load(file, true);
  EXPECT_EQ(broken.String("storeUrl"), "https://play.google.com");
  EXPECT_EQ(Log::Count(), 1u);
  Log::Echo(true);
}

// A settings file that is not a file, is nested without end or holds a flood of stray keys gives
// the defaults and one error line, and never takes the game down.
TEST(Settings, HostileFilesGiveTheDefaultsAndOneLine) {
  test::TempDir dir;
  auto file = dir.path() / "settings.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  // Keys k0 to k99999 and one valid member. The error line names five keys in text order, which is
  // why k10 follows k1, and counts the other 100000 - 5 = 99995.
  std::string manyKeys = "{";
  for (int i = 0; i < 100000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 1";
  manyKeys += ", \"storeUrl\": \"https://example.com\"}";
  const Case cases[] = {
      {"a directory", [&] { std::filesystem::create_directories(file); }, "is a directory"},
      {"deep nesting",
       [&] { std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']'); },
       "nested deeper than 64 levels"},
      {"deep objects",
       [&] {
         std::ofstream out(file);
         for (int i = 0; i < 100000; ++i) out << "{\"a\":";
         out << 1 << std::string(100000, '}');
       },
       "nested deeper than 64 levels"},
      {"a number beyond a double", [&] { std::ofstream(file) << R"({"ads": {"fill": 1e999}})"; },
       "not a JSON object"},
      {"100000 unknown keys", [&] { std::ofstream(file) << manyKeys; },
       "unknown settings 'k0', 'k1', 'k10', 'k100', 'k1000' and 99995 more ignored"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
       "is not a regular file"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
      {"300 MB",
       [&] {
         // resize_file needs an existing file. The braces matter: with parentheses this would
         // declare a stream named file and create nothing on disk.
         std::ofstream{file};
         std::filesystem::resize_file(file, 300 << 20);
       },
       "is larger than 4194304 bytes"},
      {"a member named twice", [&] { std::ofstream(file) << R"({"ads": {"fill": 1, "fill": 2}})"; },
       "the member 'fill' appears twice"},
      {"a stray key of a megabyte",
       [&] { std::ofstream(file) << "{\"" << std::string(1 << 20, 'k') << "\": 1}"; },
       "unknown setting 'kkkk"},
  };
  Log::Echo(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left a directory, a link or a FIFO here. Writing through it would
    // reach /dev/zero or block on the FIFO, and mkfifo fails on a path that exists. remove_all
    // deletes a link itself, not its target.
    std::filesystem::remove_all(file);
    c.make();
    Log::Clear();
    Settings s;
    s.Load(file, true);
    EXPECT_TRUE(s.Bool("ads.fill"));
    ASSERT_EQ(Log::Count(), 1u);
    EXPECT_NE(Log::Lines()[0].find(c.says), std::string::npos) << Log::Lines()[0].substr(0, 300);
    // The longest key has 1048576 characters, so the line can stay under 400 only if the key is
    // cut.
    EXPECT_LT(Log::Lines()[0].size(), 400u) << "a long input is quoted short";
  }
  Log::Echo(true);
}

// Numbers of the right type but beyond what they mean keep the default, each with a line.
TEST(Settings, NumbersOutsideTheirRangeKeepTheDefault) {
  test::TempDir dir;
  const auto file = dir.path() / "settings.json";
  struct Case {
    const char* json;
    const char* name;
    double kept;
  };
  // Each value is a finite double, unlike 1e999 above, so parsing succeeds and only the range
  // check can refuse it. The pacing row uses a dotted name at the top level, which reaches the
  // same setting as the nested form.
  const Case cases[] = {
      {R"({"ads": {"loadSeconds": 1e308}})", "ads.loadSeconds", 1},
      {R"({"ads": {"loadSeconds": -1}})", "ads.loadSeconds", 1},
      {R"({"ads": {"interstitialFirstWin": -5}})", "ads.interstitialFirstWin", 5},
      {R"({"ads": {"interstitialFirstWin": 1e20}})", "ads.interstitialFirstWin", 5},
      {R"({"ads.interstitialPacingSeconds": -1e308})", "ads.interstitialPacingSeconds", 90},
      {R"({"ads": {"rewardedSeconds": 1e9}})", "ads.rewardedSeconds", 5},
  };
  Log::Echo(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::ofstream(file) << c.json;
    Log::Clear();
    Settings s;
    s.Load(file, true);
    EXPECT_EQ(s.Number(c.name), c.kept);
    ASSERT_EQ(Log::Count(), 1u);
    EXPECT_NE(Log::Lines()[0].find(std::string("'") + c.name + "' is "), std::string::npos)
        << Log::Lines()[0];
    EXPECT_NE(Log::Lines()[0].find("default kept"), std::string::npos) << Log::Lines()[0];
  }
  // Values at the low edge are accepted: 0 and 1 differ from the defaults 1 and 5, so a refusal
  // would show.
  std::ofstream(file) << R"({"ads": {"loadSeconds": 0, "interstitialFirstWin": 1}})";
  Settings edge;
  edge.Load(file, true);
  EXPECT_EQ(edge.Number("ads.loadSeconds"), 0);
  EXPECT_EQ(edge.Number("ads.interstitialFirstWin"), 1);
  Log::Echo(true);
}

}  // namespace
}  // namespace lf
