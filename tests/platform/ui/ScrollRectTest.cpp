#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::MakeCanvas;
using test::MakeRect;

// A level grid as a phone shows it: 60 buttons in 4 columns and 15 rows of 200 units, in a
// 1080x1200 scroll view at the centre of a 1080x1920 screen (screen y 360 to 1560).
class ScrollRectTest : public ::testing::Test {
 protected:
  static constexpr float kViewTop = 360, kViewBottom = 1560;
  static constexpr float kMaxScroll = 15 * 200 - 1200;

  ScrollRectTest() {
    World& world = engine.world();
    RectTransform& canvas = MakeCanvas(world);
    RectTransform& view = MakeRect(world, "ScrollView", canvas, {.size = {1080, 1200}});
    RectTransform& viewport =
        MakeRect(world, "Viewport", view, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    viewport.gameObject().AddComponent<Image>().color = Color::Clear();
    content = &MakeRect(
        world, "Content", viewport,
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 3000}});
    for (int i = 0; i < 60; ++i) {
      RectTransform& rt = MakeRect(world, "Level" + std::to_string(i + 1), *content,
                                   {.anchorMin = {0, 1},
                                    .anchorMax = {0, 1},
                                    .position = {135.0f + static_cast<float>(270 * (i % 4)),
                                                 -100.0f - static_cast<float>(200 * (i / 4))},
                                    .size = {200, 160}});
      rt.gameObject().AddComponent<Image>();
      rt.gameObject().AddComponent<Button>().onClick.AddListener(
          [this, i] { clicked.push_back(i); });
    }
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = &viewport;
    engine.Frames(1);
  }

  float Offset() const { return content->AnchoredPosition().y; }
  // The screen point of a level button's centre at the present scroll offset.
  Vector2 LevelCentre(int i) const {
    return {135.0f + static_cast<float>(270 * (i % 4)),
            kViewTop - Offset() + 100 + static_cast<float>(200 * (i / 4))};
  }
  // Frames until the content rests; returns the largest offset seen on the way.
  float Settle(float seconds = 5) {
    float highest = Offset();
    for (int f = 0; static_cast<float>(f) < seconds * 60; ++f) {
      engine.Frames(1);
      highest = std::max(highest, Offset());
    }
    return highest;
  }

  test::TestEngine engine;
  test::Finger finger{engine};
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerOnceItHasMovedAPast) {
  // 50 pixels a frame: the first move starts the drag, the next eleven move the content.
  finger.Drag({540, 1400}, {540, 800}, 12, false);
  EXPECT_NEAR(Offset(), 550, 0.01f);
  EXPECT_TRUE(scroll->Dragging());
  finger.Up({540, 800});
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollRectTest, LetGoItGlidesOnAndSlowsDown) {
  finger.Drag({540, 1400}, {540, 1000}, 8);
  const float released = Offset();
  EXPECT_GT(scroll->Velocity().y, 1000) << "units a second, upwards";
  engine.Run(0.25);
  const float later = Offset();
  EXPECT_GT(later, released + 100);
  Settle();
  EXPECT_EQ(scroll->Velocity(), Vector2{});
  EXPECT_GT(Offset(), later);
  EXPECT_LT(Offset(), kMaxScroll);
}

TEST_F(ScrollRectTest, TheEndsHold) {
  struct Case {
    MovementType type;
    bool passesTheEnd;  // on the way
  };
  for (const Case c : {Case{MovementType::Elastic, true}, Case{MovementType::Clamped, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    scroll->movementType = c.type;
    // Flings far past the bottom end of the list.
    for (int i = 0; i < 3; ++i) finger.Drag({540, 1500}, {540, 400}, 4);
    float highest = Settle();
    EXPECT_EQ(highest > kMaxScroll + 1, c.passesTheEnd) << highest;
    EXPECT_NEAR(Offset(), kMaxScroll, 0.5f);

    // And dragged down past the top.
    finger.Drag({540, 400}, {540, 1500}, 10);
    for (int i = 0; i < 3; ++i) finger.Drag({540, 400}, {540, 1500}, 4);
    Settle();
    EXPECT_NEAR(Offset(), 0, 0.5f);
  }
}

TEST_F(ScrollRectTest, AnElasticEndGivesLessThanTheFingerMoves) {
  finger.Drag({540, 400}, {540, 1000}, 12, false);  // down, at the top already
  EXPECT_LT(Offset(), 0);
  EXPECT_GT(Offset(), -550 / 2.0f);
  finger.Up({540, 1000});
  Settle();
  EXPECT_NEAR(Offset(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
  const Vector2 start = LevelCentre(21);
  finger.Drag(start, start + Vector2{0, -300}, 6);
  EXPECT_TRUE(clicked.empty());
  EXPECT_GT(Offset(), 200);
  EXPECT_FALSE(engine.world()
                   .Find("Canvas/ScrollView/Viewport/Content/Level22")
                   ->GetComponent<Button>()
                   ->IsPressed());
}

TEST_F(ScrollRectTest, AWobbleWithinTheThresholdStillClicks) {
  const Vector2 start = LevelCentre(5);
  finger.Down(start);
  finger.Move(start + Vector2{4, -6});
  finger.Up(start + Vector2{4, -6});
  EXPECT_EQ(clicked, std::vector<int>{5});
  EXPECT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, AButtonScrolledIntoViewTakesTheTap) {
  finger.Tap(LevelCentre(40));  // row 10: below the viewport, clipped away
  EXPECT_TRUE(clicked.empty());
  scroll->VerticalNormalizedPosition(0);  // the bottom of the list
  engine.Frames(1);
  EXPECT_NEAR(Offset(), kMaxScroll, 0.01f);
  finger.Tap(LevelCentre(40));
  EXPECT_EQ(clicked, std::vector<int>{40});
}

TEST_F(ScrollRectTest, AFingerOnAGlidingListStopsIt) {
  finger.Drag({540, 1400}, {540, 1000}, 8);
  engine.Frames(2);
  ASSERT_GT(scroll->Velocity().y, 0);
  finger.Down(LevelCentre(30));
  const float held = Offset();
  engine.Frames(10);
  EXPECT_EQ(Offset(), held);
  EXPECT_EQ(scroll->Velocity(), Vector2{});
}

}  // namespace
}  // namespace lf
