/*
 * Checks how a button is looked up by handler or object name and turned into a screen point where
 * a press would reach it. When there is no such point, the lookup returns nothing and leaves the
 * reason in a string, whose wording the tests search for key phrases. The last test sends the
 * found point through real input to show that it does press the button.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::Screen;
using test::UiProbe;

class PressPointTest : public test::UiSceneTest {
 protected:
  // Clears the reason first, so that why speaks only of this call.
  std::optional<Vector2> Point(const std::string& handler, int index = 0, bool byName = false) {
    why.clear();
    return ui().PressPoint(handler, index, byName, why);
  }
  std::string why;
};

TEST_F(PressPointTest, FindsTheButtonByHandlerOrByName) {
  EXPECT_EQ(Point("UiProbe.Play"), Screen(0, 300));
  EXPECT_EQ(Point("Shop", 0, true), Screen(0, 0));
  EXPECT_EQ(Point("Ok", 0, true), std::nullopt) << "inactive";
  EXPECT_NE(why.find("inactive"), std::string::npos) << why;
}

TEST_F(PressPointTest, TheIndexCountsOnlyVisiblePressableButtons) {
  // Shop and Locked are both bound to UiProbe.Shop; Locked cannot be pressed.
  EXPECT_EQ(Point("UiProbe.Shop", 0), Screen(0, 0));
  EXPECT_EQ(Point("UiProbe.Shop", 1), std::nullopt);
  EXPECT_NE(why.find("only 1"), std::string::npos) << why;

  // Once it can be pressed, Locked takes the next index after Shop.
  Find("Canvas/Locked").GetComponent<Button>()->interactable = true;
  EXPECT_EQ(Point("UiProbe.Shop", 1), Screen(0, -300));
}

TEST_F(PressPointTest, RefusesACoveredButton) {
  Find("Canvas/Panel").SetActive(true);
  EXPECT_EQ(Point("UiProbe.Play"), std::nullopt);
  EXPECT_NE(why.find("covered"), std::string::npos) << why;
  EXPECT_NE(why.find("Canvas/Panel"), std::string::npos) << why;
  // The panel's own close button lies on top of it, so it stays reachable.
  EXPECT_EQ(Point("UiProbe.Close"), Screen(0, -600));
}

TEST_F(PressPointTest, SaysWhyWhenThereIsNone) {
  EXPECT_EQ(Point("UiProbe.Nothing"), std::nullopt);
  EXPECT_NE(why.find("no button"), std::string::npos) << why;

  // Locked shares Shop's handler; unbinding it leaves Shop as the only candidate, so the reason
  // must be about its size.
  Find("Canvas/Locked").GetComponent<Button>()->onClick.handler.clear();
  Find("Canvas/Shop").GetComponent<RectTransform>()->SizeDelta({0, 0});
  EXPECT_EQ(Point("UiProbe.Shop"), std::nullopt);
  EXPECT_NE(why.find("no size"), std::string::npos) << why;

  Find("Canvas/Play").GetComponent<RectTransform>()->AnchoredPosition({0, 5000});
  EXPECT_EQ(Point("UiProbe.Play"), std::nullopt);
  EXPECT_NE(why.find("off screen"), std::string::npos) << why;

  // Back on screen, so that the disabled canvas is the only thing left to refuse the button.
  Find("Canvas/Play").GetComponent<RectTransform>()->AnchoredPosition({0, 300});
  Find("Canvas").GetComponent<Canvas>()->Enabled(false);
  EXPECT_EQ(Point("UiProbe.Play"), std::nullopt);
  EXPECT_NE(why.find("not on an active canvas"), std::string::npos) << why;
}

TEST_F(PressPointTest, ThePointPressesTheButtonThroughInput) {
  auto at = Point("UiProbe.Play");
  ASSERT_TRUE(at);
  finger.Tap(*at);
  EXPECT_EQ(UiProbe::calls, std::vector<std::string>{"Play"});
}

}  // namespace
}  // namespace lf
