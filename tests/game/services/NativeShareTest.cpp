/*
 * Presses share in a running game and follows the picture from capture to hand-over, through a
 * recording share sheet on a phone and through a log line and a notice on the desktop. A press
 * removes the old picture and then waits until the new file is there, so the tests step single
 * frames and short waits to see each stage. Start() must run before the fixture's other helpers,
 * because it builds the session they read. Further tests press twice at chosen distances, or leave
 * the scene before the share goes out.
 */
#include "game/services/NativeShare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "game/services/ServiceTesting.h"
#include "platform/app/Application.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/Sharing.h"
#include "platform/ui/Text.h"
#include "support/GameSession.h"
#include "support/PhoneDoubles.h"

namespace linefall {
namespace {

namespace fs = std::filesystem;
using lf::test::GameSession;
using test::CountLines;
using test::LinesStartingWith;

// The store address set in Start(), a fixed path and the application identifier, so it changes
// with either setting.
constexpr const char* kLink = "https://store.example/store/apps/details?id=org.example.linefall";

// Compares the eight bytes that open a PNG file. A missing file, or one with fewer than eight
// bytes, leaves the stream failed and gives false, so a half-written capture of that length does
// not pass.
bool IsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  return in && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

class NativeShareTest : public ::testing::Test {
 protected:
  void Start(bool phone) {
    game.emplace("Home", lf::test::TestEngineOptions{}, [this, phone](lf::Engine& engine) {
      engine.settings().Set("storeUrl", "https://store.example/");
      engine.settings().Set("applicationIdentifier", "org.example.linefall");
      // On the desktop the engine keeps its own sharing service and sheet stays null, which is
      // what Shares() goes by.
      if (!phone) return;
      auto owned = std::make_unique<lf::test::ShareSheet>();
      sheet = owned.get();
      engine.services().sharing = std::move(owned);
    });
    game->Frames(2);
    share = &game->world().CreateObject("Share").AddComponent<NativeShare>();
  }

  // The file is named after the product, without an extension.
  fs::path Screenshot() { return game->dataDir() / "Linefall"; }
  // What a share leaves behind: one share on the sheet, one line on the desktop.
  std::size_t Shares() {
    return sheet ? sheet->shares.size() : LinesStartingWith("Shared: ").size();
  }

  std::optional<GameSession> game;
  lf::test::ShareSheet* sheet = nullptr;
  NativeShare* share = nullptr;
};

TEST_F(NativeShareTest, AFreshCaptureIsWaitedForThenHandedToTheShareSheet) {
  Start(true);
  // Plants an old picture. If the press did not remove it, the first look for the file would find
  // it and share it at once.
  std::ofstream(Screenshot()) << "the picture of an earlier share";
  share->ShareScreenshotWithText();
  EXPECT_EQ(share->ScreenshotName, lf::Application::ProductName());
  EXPECT_EQ(share->ScreenshotName, "Linefall") << "no extension is added";
  EXPECT_FALSE(fs::exists(Screenshot())) << "the old picture goes first";
  EXPECT_TRUE(sheet->shares.empty()) << "the first test finds no file: it waits";

  game->Frames(1);
  EXPECT_TRUE(IsPng(Screenshot())) << "captured in the frame drawn next";
  EXPECT_TRUE(sheet->shares.empty()) << "the file is seen only after the 0.05 s wait";
  game->Frames(1);
  EXPECT_TRUE(sheet->shares.empty());
  // The frames above are shorter than the 0.05 s between two looks for the file; this run takes
  // the time past it.
  game->Run(0.05);

  EXPECT_EQ(sheet->shares,
            (std::vector<lf::test::ShareSheet::Shared>{
                {.text = kLink, .imagePath = Screenshot().string(), .subject = ""}}));
  EXPECT_TRUE(sheet->clipboard.empty()) << "a sheet takes the link itself";
  EXPECT_TRUE(LinesStartingWith("Shared: ").empty()) << "the desktop's lines stay out of it";
  // Enough for many more looks at a file that stays in place, so a sequence that failed to stop
  // would share again.
  game->Run(1);
  EXPECT_EQ(Shares(), 1u) << "one share per press";
  EXPECT_TRUE(fs::exists(Screenshot())) << "left in place afterwards";
}

TEST_F(NativeShareTest, OnTheDesktopTheLinkGoesToTheClipboardAndThePictureIsNamed) {
  Start(false);
  share->ShareScreenshotWithText();
  game->Run(0.2);
  // A headless run has no clipboard: the line says so, and still gives the link.
  EXPECT_EQ(LinesStartingWith("Shared: "),
            std::vector<std::string>{"Shared: the screenshot is " + Screenshot().string() +
                                     " and the link " + kLink + " (no clipboard in this run)"});
  EXPECT_TRUE(IsPng(Screenshot()));
}

// A clipboard that takes every text, as a desktop session's does.
class Clipboard final : public lf::Sharing {
 public:
  // Reporting success is all the test needs: the notice then reads "LINK COPIED" rather than
  // "SCREENSHOT SAVED".
  bool SetClipboardText(const std::string&) override { return true; }
};

// The settings' SHARE button answers the press on a desktop, where no share sheet opens: a short
// notice says where the link went, and a second press starts its time again.
TEST(NativeShareNotice, TheSettingsShareButtonShowsANoticeForTwoSeconds) {
  for (bool clipboard : {true, false}) {
    SCOPED_TRACE(clipboard ? "clipboard" : "no clipboard");
    GameSession game("Home", {}, [clipboard](lf::Engine& engine) {
      if (clipboard) engine.services().sharing = std::make_unique<Clipboard>();
    });
    game.Frames(2);
    auto& notice = game.Object("Canvas/ShareNotice");
    // An ASSERT inside the lambda leaves only the lambda, so a failed press is reported but the
    // test goes on.
    auto press = [&] {
      ASSERT_EQ(game.Play("at 0 press NativeShare.ShareScreenshotWithText\n"), "");
    };
    // The discarded dump keeps the script running for 0.6 s, so the settings panel is open before
    // its SHARE button is pressed.
    ASSERT_EQ(game.Play("at 0 press HomeSceneUIManager.OnSettingButtonClick\nafter 0.6 dump "
                        "/dev/null\n"),
              "");
    EXPECT_FALSE(notice.ActiveInHierarchy());
    press();
    game.Run(0.2);
    ASSERT_TRUE(notice.ActiveInHierarchy());
    EXPECT_EQ(game.Get<lf::Text>("Canvas/ShareNotice/Label").text,
              clipboard ? "LINK COPIED" : "SCREENSHOT SAVED");
    // The second press comes about 1.7 s after the first (0.2 + 1.5), while the first notice is
    // still up. Another 1.5 s makes 3.2 s, past the first notice's end but within the second's 2
    // s. The last 0.8 s brings the second to 2.3 s, past its end too.
    game.Run(1.5);
    press();
    game.Run(1.5);
    EXPECT_TRUE(notice.ActiveInHierarchy()) << "the second press's notice has its own 2 s";
    game.Run(0.8);
    EXPECT_FALSE(notice.ActiveInHierarchy());
  }
}

// On a phone the share sheet itself answers the press: no notice comes up.
TEST(NativeShareNotice, AShareSheetAnswersThePressWithoutANotice) {
  test::Phone phone;
  GameSession game("Home", {}, test::OnPhone(phone));
  game.Frames(2);
  ASSERT_EQ(game.Play("at 0 press HomeSceneUIManager.OnSettingButtonClick\nafter 0.6 press "
                      "NativeShare.ShareScreenshotWithText\n"),
            "");
  game.Run(0.2);
  // Shows that the press did go through, so the hidden notice is not merely the result of a share
  // that never happened.
  EXPECT_EQ(phone.sharing->shares.size(), 1u);
  EXPECT_FALSE(game.Object("Canvas/ShareNotice").ActiveInHierarchy());
}

struct PressCase {
  const char* name;
  bool phone;
  // Places the second press in the first one's sequence: 0 comes before its capture, 1 after the
  // frame that writes it, 2 while it waits to look for the file again.
  int framesBetween;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TwoPressesTest : public NativeShareTest, public ::testing::WithParamInterface<PressCase> {};

// Each press has its own sequence; a second press after the first capture was written takes
// that file away and both still share once their file is there.
TEST_P(TwoPressesTest, EachPressShares) {
  const PressCase& c = GetParam();
  Start(c.phone);
  share->ShareScreenshotWithText();
  game->Frames(c.framesBetween);
  share->ShareScreenshotWithText();
  // Holds in all cases: either no capture was written yet, or the second press has just removed
  // it.
  EXPECT_FALSE(fs::exists(Screenshot()));
  // Covers a new capture and the waits of both sequences, so two shares must be out by the end.
  game->Run(0.3);
  EXPECT_EQ(Shares(), 2u);
  EXPECT_TRUE(IsPng(Screenshot()));
}

INSTANTIATE_TEST_SUITE_P(Presses, TwoPressesTest,
                         ::testing::Values(PressCase{"SameFramePhone", true, 0},
                                           PressCase{"NextFramePhone", true, 1},
                                           PressCase{"NextFrameDesktop", false, 1},
                                           PressCase{"BetweenWaitsDesktop", false, 2}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                           return info.param.name;
                         });

TEST_F(NativeShareTest, LeavingTheScreenBeforeTheShareCancelsItSilently) {
  Start(true);
  // Taken after Start(), so lines logged while the session came up are not searched.
  const std::size_t lines = lf::Log::Count();
  share->ShareScreenshotWithText();
  // Loading the scene anew does away with the Share object, and its waiting sequence must end with
  // it.
  game->engine().scenes().Load("Home");
  game->Run(1);
  EXPECT_EQ(game->world().Find("Share"), nullptr);
  EXPECT_EQ(Shares(), 0u);
  for (const auto& line : test::LinesSince(lines)) {
    // Without its first letter the word matches "Share", "share" and "Shared" alike.
    EXPECT_EQ(line.find("hare"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace linefall
