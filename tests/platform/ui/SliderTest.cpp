/*
 * Sets a slider's value from code, from content and by finger, then checks the value, the right
 * edge of the fill and the centre of the handle in screen pixels. The range 10 to 20 spans screen
 * x 240 to 840, so one unit of value is 60 pixels, and the expected positions follow from that.
 * The listener added in the constructor records each reported value in `changes`.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::MakeCanvas;
using test::MakeRect;

// A 600x60 slider at the screen's centre (screen x 240 to 840) with a fill and a handle.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    World& world = engine.world();
    RectTransform& canvas = MakeCanvas(world);
    RectTransform& bar = MakeRect(world, "Volume", canvas, {.size = {600, 60}});
    bar.gameObject().AddComponent<Image>();
    fill = &MakeRect(world, "Fill", bar, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    fill->gameObject().AddComponent<Image>();
    // The area covers the whole bar, so the handle's centre and the fill's end share the same x at
    // every value; an inset area would part them.
    RectTransform& area =
        MakeRect(world, "HandleArea", bar, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    handle = &MakeRect(world, "Handle", area, {.size = {40, 0}});
    handle->gameObject().AddComponent<Image>();
    slider = &bar.gameObject().AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.push_back([this](float v) { changes.push_back(v); });
  }

  float FillRight() const { return fill->WorldCorners()[2].x; }
  // Takes the centre of the rect through the transform, so the result does not depend on the
  // handle's pivot.
  float HandleCentre() const { return handle->TransformPoint(handle->Rect().Center()).x; }

  test::TestEngine engine;
  test::Finger finger{engine};
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, TheValueIsClampedAndPlacesTheFillAndHandle) {
  struct Case {
    float set, value, x;  // x: where the fill ends and the handle sits, screen pixels
  };
  // For 12.5 the share is (12.5 - 10) / 10 = 0.25, and 240 + 0.25 * 600 = 390. The values -4 and
  // 99 land on the ends.
  for (const Case c :
       {Case{15, 15, 540}, Case{12.5f, 12.5f, 390}, Case{-4, 10, 240}, Case{99, 20, 840}}) {
    slider->Value(c.set);
    EXPECT_EQ(slider->Value(), c.value) << c.set;
    // Read with no frame in between, so setting the value has to place both rects at once.
    EXPECT_NEAR(FillRight(), c.x, 0.01f) << c.set;
    EXPECT_NEAR(HandleCentre(), c.x, 0.01f) << c.set;
  }
  // Listeners get the clamped value: -4 is reported as 10 and 99 as 20.
  EXPECT_EQ(changes, (std::vector<float>{15, 12.5f, 10, 20}));
  slider->Value(25);
  EXPECT_EQ(changes.size(), 4u) << "clamped to the same value: no change";
}

TEST_F(SliderTest, AValueFromContentIsClampedWhenRead) {
  Json content = {{"value", 50}};
  ReadContext c("test", nullptr);
  // The content gives only "value", so the range from the constructor still applies and 50 becomes
  // 20.
  ReadFields(content, c, [this](FieldVisitor& v) { slider->Fields(v); });
  EXPECT_EQ(slider->Value(), 20);
  engine.Frames(1);
  EXPECT_NEAR(FillRight(), 840, 0.01f) << "the layout pass places the fill";
  WriteContext w;
  Json dumped = WriteFields(w, true, [this](FieldVisitor& v) { slider->Fields(v); });
  EXPECT_EQ(dumped["value"], 20) << "and keeps the value the dump shows in range";
}

TEST_F(SliderTest, WholeNumbersRound) {
  slider->wholeNumbers = true;
  slider->Value(13.6f);
  EXPECT_EQ(slider->Value(), 14);
}

TEST_F(SliderTest, ThePlayerDragsIt) {
  // x 390 is a quarter of the way along the bar, so the press alone, before any move, sets 12.5.
  finger.Down({390, 960});
  EXPECT_NEAR(slider->Value(), 12.5f, 0.01f);
  // (690 - 240) / 600 = 0.75, which gives 17.5; the change in y plays no part.
  finger.Move({690, 990});
  EXPECT_NEAR(slider->Value(), 17.5f, 0.01f);
  finger.Move({2000, 990});
  EXPECT_EQ(slider->Value(), 20) << "held past the end";
  finger.Up({2000, 990});

  slider->interactable = false;
  // On an interactable slider this drag would run from 11 to about 12.7, so an unchanged 20 shows
  // that it was ignored.
  finger.Drag({300, 960}, {400, 960}, 3);
  EXPECT_EQ(slider->Value(), 20);
}

TEST_F(SliderTest, AFilledImageShowsTheValueByItsFill) {
  Image& image = *fill->gameObject().GetComponent<Image>();
  // With this type the value shows as the image's fill amount: (17.5 - 10) / 10 = 0.75.
  image.imageType = ImageType::Filled;
  slider->Value(17.5f);
  EXPECT_NEAR(image.fillAmount, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace lf
