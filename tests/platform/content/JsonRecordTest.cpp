/*
 * Reads JSON text into a small record through RecordFromJson and checks the fields, or the reason
 * for a refusal. The record's Fields method names the keys, as for content, but here unknown keys
 * are passed over. A refusal comes back as an empty optional with the reason in `why`, and nothing
 * is written to the log.
 */
#include "platform/content/JsonRecord.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace lf {
namespace {

struct Notice {
  std::string gameVersion;
  // The default is not empty, so a missing key, which leaves it alone, can be told from a value
  // that was read.
  std::string link = "default";
  bool shouldUpdate = false;
  void Fields(FieldVisitor& v) {
    v("gameVersion", gameVersion);
    v("link", link);
    v("shouldUpdate", shouldUpdate);
  }
};

// A record is read whole or refused whole: a value of the wrong type is a refusal, not a
// default in its place.
TEST(JsonRecord, ReadsOutsideTextWholeOrNotAtAll) {
  struct Case {
    const char* text;
    bool read;
    std::string version, link;
    bool update;
    std::string why;
  };
  // Keys are matched by exact case: "GameVersion" counts as an unknown key, so the version stays
  // empty and the record is still read. When several values have the wrong type, the reason lists
  // them together, separated by semicolons.
  const Case cases[] = {
      {R"({"gameVersion": "7", "link": "https://x", "shouldUpdate": true})", true, "7", "https://x",
       true, ""},
      {R"({"gameVersion": "7", "extra": [1, 2]})", true, "7", "default", false, ""},
      {R"({"GameVersion": "7", "shouldupdate": true})", true, "", "default", false, ""},
      {R"({"gameVersion": 7, "shouldUpdate": true})", false, "", "", false,
       R"(update_data has values of the wrong type ("gameVersion": expected a string))"},
      {R"({"gameVersion": 1e300, "link": null, "shouldUpdate": -1})", false, "", "", false,
       R"(update_data has values of the wrong type ("gameVersion": expected a string; )"
       R"("link": expected a string; "shouldUpdate": expected a boolean))"},
      {R"({"gameVersion": "7",)", false, "", "", false, "update_data is not a JSON object"},
      {"", false, "", "", false, "update_data is not a JSON object"},
      {"[1, 2]", false, "", "", false, "update_data is not a JSON object"},
      {"null", false, "", "", false, "update_data is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::Echo(false);
    // Emptied for each case so that the count below covers just this one call.
    Log::Clear();
    std::string why;
    std::optional<Notice> n = RecordFromJson<Notice>(c.text, "update_data", why);
    ASSERT_EQ(n.has_value(), c.read);
    if (n) {
      EXPECT_EQ(n->gameVersion, c.version);
      EXPECT_EQ(n->link, c.link);
      EXPECT_EQ(n->shouldUpdate, c.update);
    } else {
      EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(Log::Count(), 0u) << "the caller says what it does with a refusal";
    Log::Echo(true);
  }
}

}  // namespace
}  // namespace lf
