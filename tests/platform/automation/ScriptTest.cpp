#include "platform/automation/Script.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using K = ScriptStep::Kind;

TEST(Script, ReadsEveryStep) {
  const char* text =
      "# a comment\n"
      "\n"
      "at 0.5 tap 10 20\n"
      "after 0.25 drag 1 2 3 4\n"
      "after 0 drag-world -1 2.5 3 4 0.5   # trailing comment\n"
      "at 1 press GamePlayUIManager.OnPauseButtonClick 2\n"
      "at 1 press-name Next\n"
      "at 1.5 key back 0.3\n"
      "at 1.5 store-set CurrentSkin Blue Ball\n"
      "at 1.5 store-set Points 150\n"
      "at 2 network off\n"
      "at 2 message sender-1 msg-9\n"
      "at 2 down 1 1\n"
      "at 2 move 2 2\n"
      "at 2 up\n"
      "at 2 pause\n"
      "at 2 resume\n"
      "at 3 screenshot shots/a.png\n"
      "at 3 dump /tmp/d.json\n"
      "at 3 quit\n"
      "at 3 down-on HintManager.OnHintButtonClick 1\n";
  std::string error;
  auto script = ParseScript(text, "s", "/base", error);
  ASSERT_TRUE(script) << error;
  const auto& s = script->steps;
  ASSERT_EQ(s.size(), 19u);
  EXPECT_EQ(s[0].kind, K::Tap);
  EXPECT_EQ(s[0].time, 0.5);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].time, 0.75);
  EXPECT_EQ(s[1].seconds, 0.2) << "a drag lasts 0.2 s unless told";
  EXPECT_EQ(s[2].kind, K::DragWorld);
  EXPECT_EQ(s[2].x1, -1);
  EXPECT_EQ(s[2].seconds, 0.5);
  EXPECT_EQ(s[3].a, "GamePlayUIManager.OnPauseButtonClick");
  EXPECT_EQ(s[3].index, 2);
  EXPECT_EQ(s[4].kind, K::PressName);
  EXPECT_EQ(s[5].seconds, 0.3);
  EXPECT_EQ(s[6].b, "Blue Ball") << "the value is the rest of the line";
  EXPECT_FALSE(s[8].on);
  EXPECT_EQ(s[9].b, "msg-9");
  // A relative file is joined to the base folder given to ParseScript, while an absolute one, as
  // in the next step, is kept as it stands.
  EXPECT_EQ(s[15].file, std::filesystem::path("/base/shots/a.png"));
  EXPECT_EQ(s[16].file, std::filesystem::path("/tmp/d.json"));
  EXPECT_EQ(s[17].kind, K::Quit);
  EXPECT_EQ(s[18].kind, K::DownOn);
  EXPECT_EQ(s[18].index, 1);
}

TEST(Script, AnEnormousWrongLineIsNotRepeatedWhole) {
  std::string error;
  EXPECT_FALSE(ParseScript("at 1 fly " + std::string(1'000'000, 'x') + "\n", "s", "/", error));
  EXPECT_LT(error.size(), 300u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind("s:1: unknown step", 0), 0u) << error.substr(0, 200);
}

TEST(Script, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each expected text is only the beginning of the message. In the 86400 case each time is
  // acceptable alone, but "after" brings the second step to 160000 seconds.
  const Case cases[] = {
      {"at 1 tap 1\n", "s:1: tap takes X Y"},
      {"tap 1 2\n", "s:1: a step starts with"},
      {"at x tap 1 2\n", "s:1: the time must be a number"},
      {"at 2 quit\nat 1 quit\n", "s:2: times must not go backwards"},
      {"at 1 fly 1 2\n", "s:1: unknown step 'fly'"},
      {"at 1 press OnPause\n", "s:1: HANDLER is Component.Method"},
      {"at 1 press A.B -1\n", "s:1: N must be"},
      {"at 1 down-on OnHint\n", "s:1: HANDLER is Component.Method"},
      {"at 1 key front\n", "s:1: key takes back"},
      {"at 1 network maybe\n", "s:1: network takes on or off"},
      {"\n\nat 1 drag 1 2 3\n", "s:3: drag takes X1 Y1 X2 Y2"},
      {"at 1 dump\n", "s:1: dump takes FILE"},
      {"at 1 store-set Points\n", "s:1: store-set takes KEY VALUE"},
      {"during 1 quit\n", "s:1: a step starts with"},
      // Numbers that would never let a run end, or that no position can hold.
      {"at nan quit\n", "s:1: the time must be a number"},
      {"at inf quit\n", "s:1: the time must be a number"},
      {"at 1e308 quit\n", "s:1: the time must be a number"},
      {"at 80000 quit\nafter 80000 quit\n", "s:2: the run would last more than 86400"},
      {"at 1 tap inf nan\n", "s:1: tap takes X Y"},
      {"at 1 drag 1e308 0 1 1\n", "s:1: drag takes X1 Y1 X2 Y2"},
      {"at 1 drag 0 0 1 1 nan\n", "s:1: drag takes X1 Y1 X2 Y2"},
      {"at 1 key back inf\n", "s:1: S must be a number of seconds"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s", "/", error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
  }
}

}  // namespace
}  // namespace lf
