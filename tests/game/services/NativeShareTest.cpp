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
#include "support/RecordingBridge.h"

namespace linefall {
namespace {

namespace fs = std::filesystem;
using lf::test::GameSession;
using lf::test::RecordingBridge;
using test::CountLines;
using test::LinesStartingWith;

constexpr const char* kLink = "https://store.example/store/apps/details?id=org.example.linefall";

bool IsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  return in && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

class NativeShareTest : public ::testing::Test {
 protected:
  void Start(bool android) {
    game.emplace("Home", lf::test::TestEngineOptions{}, [this, android](lf::Engine& engine) {
      engine.settings().Set("storeUrl", "https://store.example/");
      engine.settings().Set("applicationIdentifier", "org.example.linefall");
      if (!android) return;
      auto owned = std::make_unique<RecordingBridge>();
      bridge = owned.get();
      engine.services().android = std::move(owned);
    });
    game->Frames(2);
    share = &game->world().CreateObject("Share").AddComponent<NativeShare>();
    if (bridge) bridge->ClearCalls();
  }

  fs::path Screenshot() { return game->dataDir() / "Linefall"; }
  // What a share leaves behind: a chooser started on Android, two lines on the desktop.
  std::size_t Shares() {
    if (bridge) {
      return static_cast<std::size_t>(std::count(bridge->Calls().begin(), bridge->Calls().end(),
                                                 "call activity.startActivity(chooser)"));
    }
    return LinesStartingWith("Shared: ").size();
  }

  std::optional<GameSession> game;
  RecordingBridge* bridge = nullptr;
  NativeShare* share = nullptr;
};

TEST_F(NativeShareTest, AFreshCaptureIsWaitedForThenSharedThroughTheChooser) {
  Start(true);
  std::ofstream(Screenshot()) << "the picture of an earlier share";
  share->ShareScreenshotWithText();
  EXPECT_EQ(share->ScreenshotName, lf::Application::ProductName());
  EXPECT_EQ(share->ScreenshotName, "Linefall") << "no extension is added";
  EXPECT_FALSE(fs::exists(Screenshot())) << "the old picture goes first";
  EXPECT_TRUE(bridge->Calls().empty()) << "the first test finds no file: it waits";

  game->Frames(1);
  EXPECT_TRUE(IsPng(Screenshot())) << "captured in the frame drawn next";
  EXPECT_TRUE(bridge->Calls().empty()) << "the file is seen only after the 0.05 s wait";
  game->Frames(1);
  EXPECT_TRUE(bridge->Calls().empty());
  game->Run(0.05);

  const std::string uri = "\"file://" + Screenshot().string() + "\"";
  EXPECT_EQ(
      bridge->Calls(),
      (std::vector<std::string>{
          "new android.content.Intent()", "static android.content.Intent.ACTION_SEND",
          "call intent.setAction(\"android.intent.action.SEND\")",
          "static android.net.Uri.parse(" + uri + ")", "static android.content.Intent.EXTRA_STREAM",
          "call intent.putExtra(\"android.intent.extra.STREAM\", uri)",
          "call intent.setType(\"image/png\")", "static android.content.Intent.EXTRA_TEXT",
          "call intent.putExtra(\"android.intent.extra.TEXT\", \"" + std::string(kLink) + "\")",
          "static com.linefall.engine.PlayerActivity.currentActivity",
          "static android.content.Intent.createChooser(intent, \"\")",
          "call activity.startActivity(chooser)"}));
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
    auto press = [&] {
      ASSERT_EQ(game.Play("at 0 press NativeShare.ShareScreenshotWithText\n"), "");
    };
    ASSERT_EQ(game.Play("at 0 press HomeSceneUIManager.OnSettingButtonClick\nafter 0.6 dump "
                        "/dev/null\n"),
              "");
    EXPECT_FALSE(notice.ActiveInHierarchy());
    press();
    game.Run(0.2);
    ASSERT_TRUE(notice.ActiveInHierarchy());
    EXPECT_EQ(game.Get<lf::Text>("Canvas/ShareNotice/Label").text,
              clipboard ? "LINK COPIED" : "SCREENSHOT SAVED");
    game.Run(1.5);
    press();
    game.Run(1.5);
    EXPECT_TRUE(notice.ActiveInHierarchy()) << "the second press's notice has its own 2 s";
    game.Run(0.8);
    EXPECT_FALSE(notice.ActiveInHierarchy());
  }
}

struct PressCase {
  const char* name;
  bool android;
  int framesBetween;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class TwoPressesTest : public NativeShareTest, public ::testing::WithParamInterface<PressCase> {};

// Each press has its own sequence; a second press after the first capture was written takes
// that file away and both still share once their file is there.
TEST_P(TwoPressesTest, EachPressShares) {
  const PressCase& c = GetParam();
  Start(c.android);
  share->ShareScreenshotWithText();
  game->Frames(c.framesBetween);
  share->ShareScreenshotWithText();
  EXPECT_FALSE(fs::exists(Screenshot()));
  game->Run(0.3);
  EXPECT_EQ(Shares(), 2u);
  EXPECT_TRUE(IsPng(Screenshot()));
}

INSTANTIATE_TEST_SUITE_P(Presses, TwoPressesTest,
                         ::testing::Values(PressCase{"SameFrameAndroid", true, 0},
                                           PressCase{"NextFrameAndroid", true, 1},
                                           PressCase{"NextFrameDesktop", false, 1},
                                           PressCase{"BetweenWaitsDesktop", false, 2}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                           return info.param.name;
                         });

TEST_F(NativeShareTest, LeavingTheScreenBeforeTheShareCancelsItSilently) {
  Start(true);
  const std::size_t lines = lf::Log::Count();
  share->ShareScreenshotWithText();
  game->engine().scenes().Load("Home");
  game->Run(1);
  EXPECT_EQ(game->world().Find("Share"), nullptr);
  EXPECT_EQ(Shares(), 0u);
  for (const auto& line : test::LinesSince(lines)) {
    EXPECT_EQ(line.find("hare"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace linefall
