/*
 * Checks what the interface asks a painter to draw: order, place, size, colour, clipping and the
 * release of text. A recording painter stands in for a real one and keeps each draw call together
 * with the clip in force at that moment. The fixture's Draw clears the calls, runs both passes and
 * returns the painter, so a test changes the scene, draws again and looks calls up by sprite name
 * or text. Pointers to recorded calls hold only until the next Draw.
 */
#include <gtest/gtest.h>

#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::Screen;

// Writes down what the interface draws.
class RecordingPainter final : public Painter {
 public:
  struct Call {
    std::string what;  // a sprite's name, "rect", "triangles" or the text
    Vector2 centre{}, size{};
    Color color{};
    std::optional<ScreenRect> clip{};
    float textPx = 0;
    const void* owner = nullptr;
    Vector2 uv1{1, 1};  // the far corner of the part of a sprite drawn
  };

  // The rotation and the two flags are dropped, so no test here can check them. A whole sprite is
  // recorded with the far corner (1, 1).
  void DrawSprite(const Sprite& s, Vector2 centre, Vector2 size, float, Color c, bool,
                  bool) override {
    calls.push_back({s.Name(), centre, size, c, clip, 0, nullptr, {1, 1}});
  }
  void DrawSpritePart(const Sprite& s, float, float, float u1, float v1, Vector2 centre,
                      Vector2 size, float, Color c) override {
    calls.push_back({s.Name(), centre, size, c, clip, 0, nullptr, {u1, v1}});
  }
  // The rectangle comes with its top left corner; it is turned into a centre and size so that it
  // compares like a sprite call.
  void FillRect(ScreenRect r, Color c) override {
    calls.push_back({"rect", {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, c, clip});
  }
  // Only the place in the drawing order is kept; the other fields stay at their defaults.
  void DrawTriangles(const std::vector<PaintVertex>&) override { calls.push_back({"triangles"}); }
  void DrawText(const void* owner, const std::string& text, const TextStyle& style, ScreenRect box,
                float, Vector2) override {
    calls.push_back({text,
                     {box.x + box.w / 2, box.y + box.h / 2},
                     {box.w, box.h},
                     style.color,
                     clip,
                     style.sizePx,
                     owner});
  }
  void ForgetText(const void* owner) override { forgotten.push_back(owner); }
  void SetClip(std::optional<ScreenRect> rect) override { clip = rect; }

  // Returns the first match in drawing order, or null. The pointer leads into calls, so clearing
  // or adding to the list invalidates it.
  const Call* Find(const std::string& what) const {
    for (const Call& c : calls) {
      if (c.what == what) return &c;
    }
    return nullptr;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }

  std::vector<Call> calls;
  // Unlike calls, this list is not cleared by Draw, so it shows whether a text was forgotten more
  // than once across several draws.
  std::vector<const void*> forgotten;
  std::optional<ScreenRect> clip;
};

class DrawTest : public test::UiSceneTest {
 protected:
  // Both sides of the world, as a frame draws them.
  RecordingPainter& Draw() {
    painter.calls.clear();
    ui().Draw(painter, true);
    ui().Draw(painter, false);
    return painter;
  }
  RecordingPainter painter;
};

TEST_F(DrawTest, CanvasesDrawInOrderAndGraphicsInHierarchyOrder) {
  // Both objects start out inactive, and inactive graphics are not drawn, so they are switched on
  // to take part in the order.
  Find("Popups/Ok").SetActive(true);
  Find("Canvas/Panel").SetActive(true);
  EXPECT_EQ(Draw().Order(),
            (std::vector<std::string>{"ui_pill_mint", "PLAY", "ui_pill_teal", "ui_pill_coral",
                                      "ui_title", "rect", "btn_close", "ui_pill_sunflower"}));
  Find("Popups").GetComponent<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(Draw().Order().front(), "ui_pill_sunflower") << "behind the world";
}

TEST_F(DrawTest, GraphicsAreDrawnInScreenPixels) {
  const auto* play = Draw().Find("ui_pill_mint");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->centre, Screen(0, 300));
  EXPECT_EQ(play->size, Vector2(400, 150));
  // Looks in the recording already made instead of drawing again, which keeps play valid.
  const auto* label = painter.Find("PLAY");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textPx, 64);
  EXPECT_EQ(label->owner, Find("Canvas/Play/Label").GetComponent<Text>());

  // The next Draw replaces the recording, so play and label must not be used from here on.
  Find("Canvas/Panel").SetActive(true);
  const auto* backdrop = Draw().Find("rect");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->size, Vector2(1080, 1920));
  EXPECT_EQ(backdrop->color, Color(0, 0, 0, 0.6f));
}

// Half the 1080x1920 screen in both directions, so everything halves: the button's centre (540,
// 660) becomes (270, 330), its size 400x150 becomes 200x75, and text of 64 px becomes 32. It makes
// its own engine to get this screen size.
TEST(DrawScaleTest, ASmallerScreenDrawsEverythingSmaller) {
  test::UiProbe::Register();
  test::TestEngine engine({.fixture = "ui", .width = 540, .height = 960});
  ASSERT_TRUE(engine.engine().Start("Menu"));
  engine.Frames(1);
  RecordingPainter painter;
  engine.engine().ui().Draw(painter);
  const auto* play = painter.Find("ui_pill_mint");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->centre, Vector2(270, 330));
  EXPECT_EQ(play->size, Vector2(200, 75));
  EXPECT_EQ(painter.Find("PLAY")->textPx, 32);
}

TEST_F(DrawTest, AHeldButtonLooksPressedAndALockedOneDimmed) {
  EXPECT_EQ(Draw().Find("ui_pill_mint")->color, Color::White());
  EXPECT_EQ(painter.Find("ui_pill_coral")->color, Color(0.78f, 0.78f, 0.78f, 0.5f));
  finger.Down(Screen(0, 300));
  EXPECT_EQ(Draw().Find("ui_pill_mint")->color, Color(0.78f, 0.78f, 0.78f, 1));
  // Were the pressed tint stored in the component, it would mix with the colour that game code
  // sets and would have to be undone on release.
  EXPECT_EQ(Find("Canvas/Play").GetComponent<Image>()->color, Color::White())
      << "the look is drawn, not written into the image";
  finger.Up(Screen(0, 300));
  EXPECT_EQ(Draw().Find("ui_pill_mint")->color, Color::White());
}

TEST_F(DrawTest, AFilledImageDrawsOnlyItsFilledPart) {
  Image& image = *Find("Canvas/Shop").GetComponent<Image>();
  image.imageType = ImageType::Filled;
  image.fillAmount = 0.25f;
  const auto* shop = Draw().Find("ui_pill_teal");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->uv1, Vector2(0.25f, 1));
  EXPECT_EQ(shop->size, Vector2(100, 150));
  // The full button is 400 wide around x = 540, so its left edge is at 340. A quarter is 100 wide,
  // and its centre lies 50 to the right of that edge.
  EXPECT_EQ(shop->centre, Vector2(340 + 50, 960)) << "from the left edge";
}

TEST_F(DrawTest, ATextGoingAwayIsForgottenByThePainter) {
  Draw();
  // Taken before the object is destroyed and afterwards only compared as an address, never
  // dereferenced.
  const void* label = Find("Canvas/Play/Label").GetComponent<Text>();
  engine.world().Destroy(Find("Canvas/Play"));
  // The destruction is carried out during this frame; the next Draw then tells the painter.
  engine.Frames(1);
  Draw();
  EXPECT_EQ(painter.forgotten, std::vector<const void*>{label});
  Draw();
  EXPECT_EQ(painter.forgotten.size(), 1u) << "once";
}

TEST_F(DrawTest, AScrollViewClipsItsContentToTheViewport) {
  World& world = engine.world();
  RectTransform& canvas = *Find("Canvas").GetComponent<RectTransform>();
  RectTransform& view = test::MakeRect(world, "List", canvas, {.size = {600, 400}});
  RectTransform& content = test::MakeRect(
      world, "Content", view,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 1000}});
  // Sharing the Play button's sprite gives both calls the same name, so the loop below tells them
  // apart by whether they have a clip.
  content.gameObject().AddComponent<Image>().sprite =
      Find("Canvas/Play").GetComponent<Image>()->sprite;
  view.gameObject().AddComponent<ScrollRect>().content = &content;

  // Play comes earlier in the drawing order, so the first match is the button, which lies outside
  // the list and must have no clip.
  const auto* inside = Draw().Find("ui_pill_mint");
  ASSERT_NE(inside, nullptr);
  // The list's content (the second mint picture) is clipped to the list's own rectangle.
  const RecordingPainter::Call* clipped = nullptr;
  for (const auto& c : painter.calls) {
    if (c.what == "ui_pill_mint" && c.clip) clipped = &c;
  }
  ASSERT_NE(clipped, nullptr);
  // The view is 600x400 around the screen's centre (540, 960): 540 - 300 = 240 and 960 - 200 =
  // 760. The content is 1000 tall, so without the clip it would reach far below the view.
  EXPECT_EQ(clipped->clip->x, 240);
  EXPECT_EQ(clipped->clip->y, 760);
  EXPECT_EQ(clipped->clip->w, 600);
  EXPECT_EQ(clipped->clip->h, 400);
  EXPECT_FALSE(inside->clip);
  EXPECT_FALSE(painter.clip) << "the clip is cleared after the interface";
}

}  // namespace
}  // namespace lf
