#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <fstream>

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
  Application app({.dataPath = "/tmp", .launchLinks = false});
  for (const Case& c : cases) {
    Log::Clear();
    EXPECT_EQ(app.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(Log::Lines().front().rfind(c.opened ? "Open link: " : "Refused to open", 0), 0u) << c.url;
  }
  EXPECT_EQ(app.OpenedUrls().size(), std::size(cases)) << "every address asked for is recorded";
  Log::Echo(true);
}

TEST(Settings, FileValuesOverDefaultsAndUnknownMembersAreErrorLines) {
  test::TempDir dir;
  auto file = dir.path() / "settings.json";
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
  EXPECT_EQ(s.Number("ads.rewardedSeconds"), 5) << "a default";
  EXPECT_EQ(s.String("storeUrl"), "https://play.google.com") << "a value of the wrong type is refused";
  auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown setting 'adz'"), std::string::npos);
  EXPECT_NE(lines[1].find("'storeUrl' has the wrong type"), std::string::npos);

  Log::Clear();
  std::ofstream(file) << "{not json";
  Settings broken;
  broken.Load(file, true);
  EXPECT_EQ(broken.String("storeUrl"), "https://play.google.com");
  EXPECT_EQ(Log::Count(), 1u);
  Log::Echo(true);
}

}  // namespace
}  // namespace lf
