/*
 * Drives touches through the interface and checks which button, if any, gets the click. A finger
 * or queued pointer events act at points of a scene the shared fixture provides, and the buttons'
 * bound methods add names to UiProbe::calls, which the tests compare as a whole, so order and
 * repeats count. In canvas units, Play is at (0, 300), Shop at (0, 0), Locked at (0, -300) and the
 * panel's Close at (0, -600). The last test loads a broken scene in an engine of its own.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::Screen;
using test::UiProbe;
using Calls = std::vector<std::string>;

// Adds nothing to the fixture, which supplies engine, finger and Find; it gives these tests a
// suite name of their own.
class RoutingTest : public test::UiSceneTest {};

TEST_F(RoutingTest, ATapOnAButtonClicksItOnRelease) {
  finger.Down(Screen(0, 300));
  EXPECT_TRUE(UiProbe::calls.empty()) << "the click waits for the release";
  EXPECT_TRUE(Find("Canvas/Play").GetComponent<Button>()->IsPressed());
  finger.Up(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, Calls{"Play"});
  EXPECT_FALSE(Find("Canvas/Play").GetComponent<Button>()->IsPressed());
}

TEST_F(RoutingTest, ATapOnTheLabelInsideAButtonClicksTheButton) {
  finger.Tap(Screen(150, 320));
  EXPECT_EQ(UiProbe::calls, Calls{"Play"});
}

TEST_F(RoutingTest, ReleasedElsewhereThereIsNoClick) {
  finger.Down(Screen(0, 300));
  finger.Move(Screen(0, 0));
  EXPECT_FALSE(Find("Canvas/Play").GetComponent<Button>()->IsPressed()) << "shown unpressed";
  finger.Up(Screen(0, 0));  // over another button, which the press did not start on
  EXPECT_TRUE(UiProbe::calls.empty());
}

// Leaving the button does not end the press: it still belongs to Play, and the click depends on
// where the finger is at the release.
TEST_F(RoutingTest, SlidingOffAndBackOnStillClicks) {
  finger.Down(Screen(0, 300));
  finger.Move(Screen(0, 800));
  finger.Move(Screen(10, 310));
  finger.Up(Screen(10, 310));
  EXPECT_EQ(UiProbe::calls, Calls{"Play"});
}

TEST_F(RoutingTest, ANonInteractableButtonTakesThePressAndDoesNothing) {
  finger.Tap(Screen(0, -300));
  EXPECT_TRUE(UiProbe::calls.empty());
  Button& locked = *Find("Canvas/Locked").GetComponent<Button>();
  locked.interactable = true;
  finger.Tap(Screen(0, -300));
  // Locked is bound to the same probe entry as Shop, hence the name. The single entry also shows
  // that the first tap left nothing behind to fire later.
  EXPECT_EQ(UiProbe::calls, Calls{"Shop"});
}

TEST_F(RoutingTest, ABackdropBlocksTheButtonsBehindIt) {
  Find("Canvas/Panel").SetActive(true);
  finger.Tap(Screen(0, 300));
  finger.Tap(Screen(0, 0));
  EXPECT_TRUE(UiProbe::calls.empty());
  finger.Tap(Screen(0, -600));
  EXPECT_EQ(UiProbe::calls, Calls{"Close"}) << "the panel's own button still works";
}

TEST_F(RoutingTest, AnInvisibleBackdropStillBlocks) {
  GameObject& panel = Find("Canvas/Panel");
  // Blocking depends on raycastTarget and not on colour, so a fully transparent image still takes
  // the touch.
  panel.GetComponent<Image>()->color = Color::Clear();
  panel.SetActive(true);
  finger.Tap(Screen(0, 300));
  EXPECT_TRUE(UiProbe::calls.empty());
}

TEST_F(RoutingTest, AGraphicThatIsNoRaycastTargetLetsTouchesThrough) {
  GameObject& panel = Find("Canvas/Panel");
  panel.GetComponent<Image>()->raycastTarget = false;
  panel.SetActive(true);
  finger.Tap(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, Calls{"Play"});
}

TEST_F(RoutingTest, TheCanvasWithTheHigherOrderIsOnTop) {
  Find("Popups/Ok").SetActive(true);
  finger.Tap(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, Calls{"Ok"}) << "bound to the probe on its target, @Canvas";

  // Puts Popups below the other canvas, so the same point now reaches Play; the calls add up, so
  // Ok from the first tap stays in the list.
  Find("Popups").GetComponent<Canvas>()->sortingOrder = -1;
  finger.Tap(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, (Calls{"Ok", "Play"}));
}

TEST_F(RoutingTest, ASiblingDrawnLaterIsOnTop) {
  // Shop moved over Play's place: it comes later in the hierarchy, so it is drawn over Play.
  Find("Canvas/Shop").GetComponent<RectTransform>()->AnchoredPosition({0, 300});
  finger.Tap(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, Calls{"Shop"});
}

TEST_F(RoutingTest, InputStillReportsEveryTouch) {
  Input& input = engine.engine().input();
  finger.Down(Screen(0, 300));
  EXPECT_TRUE(input.WentDown());
  EXPECT_EQ(input.Position(), Screen(0, 300));
  finger.Up(Screen(0, 300));
  EXPECT_TRUE(input.WentUp());

  Find("Canvas/Panel").SetActive(true);
  finger.Down(Screen(0, 0));
  EXPECT_TRUE(input.WentDown()) << "a backdrop swallows the press for the interface only";
  finger.Up(Screen(0, 0));
}

TEST_F(RoutingTest, ATapWithinOneFrameClicks) {
  Input& input = engine.engine().input();
  // Both events wait in the queue for one frame. Looking at the finger's state at the end of that
  // frame alone would miss the tap.
  input.QueuePointer(Input::PointerAction::Down, Screen(0, 300));
  input.QueuePointer(Input::PointerAction::Up, Screen(0, 300));
  engine.Frames(1);
  EXPECT_EQ(UiProbe::calls, Calls{"Play"});
}

// Events that share a frame are routed one by one, where each happened: the press belongs to
// what was under the finger's first point, not its last.
TEST_F(RoutingTest, APressAndAMoveInOneFramePressWhatWasUnderTheFirstPoint) {
  Input& input = engine.engine().input();
  input.QueuePointer(Input::PointerAction::Down, Screen(0, 300));
  input.QueuePointer(Input::PointerAction::Move, Screen(0, 0));
  engine.Frames(1);
  EXPECT_FALSE(Find("Canvas/Play").GetComponent<Button>()->IsPressed()) << "dragged off it";
  // Coming back to Play before the release makes the click possible again, since the press never
  // changed owner.
  finger.Move(Screen(0, 300));
  finger.Up(Screen(0, 300));
  EXPECT_EQ(UiProbe::calls, Calls{"Play"}) << "the press began on Play";
}

TEST_F(RoutingTest, AButtonHiddenDuringAPressDoesNotClick) {
  finger.Down(Screen(0, 300));
  Find("Canvas/Play").SetActive(false);
  engine.Frames(1);
  // Shown again before the release, so the missing click comes from the press having been dropped
  // while Play was hidden, not from Play being absent when the finger lifts.
  Find("Canvas/Play").SetActive(true);
  finger.Up(Screen(0, 300));
  EXPECT_TRUE(UiProbe::calls.empty());
}

TEST_F(RoutingTest, ClicksBoundInCodeRunAfterTheBoundMethod) {
  Calls order;
  Find("Canvas/Shop").GetComponent<Button>()->onClick.AddListener([&] {
    // Copies the calls at the moment the listener runs: Shop is in the copy only if the bound
    // method ran first.
    order = UiProbe::calls;
    order.push_back("listener");
  });
  finger.Tap(Screen(0, 0));
  EXPECT_EQ(order, (Calls{"Shop", "listener"}));
}

TEST(ButtonContentTest, AnUnknownClickMethodIsAContentError) {
  // Registered before the scene loads, so the probe itself is known and the missing method is what
  // the load fails on.
  UiProbe::Register();
  test::TestEngine engine({.fixture = "ui"});
  EXPECT_FALSE(engine.engine().Start("BadClick"));
  bool named = false;
  for (const auto& line : Log::Lines()) {
    // Both names must be in the same log line, and a match found earlier is kept.
    named = named || (line.find("UiProbe.NoSuchMethod") != std::string::npos &&
                      line.find("BadClick") != std::string::npos);
  }
  EXPECT_TRUE(named) << "the error names the method and the file";
}

}  // namespace
}  // namespace lf
