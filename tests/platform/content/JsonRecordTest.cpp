#include "platform/content/JsonRecord.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace lf {
namespace {

struct Notice {
  std::string gameVersion;
  std::string link = "default";
  bool shouldUpdate = false;
  void Fields(FieldVisitor& v) {
    v("gameVersion", gameVersion);
    v("link", link);
    v("shouldUpdate", shouldUpdate);
  }
};

TEST(JsonRecord, ReadsOutsideTextLeniently) {
  struct Case {
    const char* text;
    std::string version, link;
    bool update;
    bool errorLine;
  };
  const Case cases[] = {
      {R"({"gameVersion": "7", "link": "https://x", "shouldUpdate": true})", "7", "https://x", true,
       false},
      {R"({"gameVersion": "7", "extra": [1, 2]})", "7", "default", false, false},
      {R"({"GameVersion": "7", "shouldupdate": true})", "", "default", false, false},
      {R"({"gameVersion": 7, "shouldUpdate": true})", "", "default", true, true},
      {R"({"gameVersion": "7",)", "", "default", false, true},
      {"", "", "default", false, true},
      {"[1, 2]", "", "default", false, true},
      {"null", "", "default", false, true},
  };
  for (const Case& c : cases) {
    Log::Echo(false);
    Log::Clear();
    Notice n = RecordFromJson<Notice>(c.text, "update_data");
    EXPECT_EQ(n.gameVersion, c.version) << c.text;
    EXPECT_EQ(n.link, c.link) << c.text;
    EXPECT_EQ(n.shouldUpdate, c.update) << c.text;
    EXPECT_EQ(Log::Count() > 0, c.errorLine) << c.text;
    Log::Echo(true);
  }
}

}  // namespace
}  // namespace lf
