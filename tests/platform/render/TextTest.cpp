// Text through the painter: rendered once per change and laid out in its box. A small renderer
// stands in for the interface's labels, drawing one text where the test says.
#include <gtest/gtest.h>

#include "RenderTesting.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Video.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

class Label final : public Renderer {
  LF_COMPONENT(Label)

 public:
  std::string text = "Level 12";
  TextStyle style;
  ScreenRect box{100, 50, 200, 100};
  Vector2 scale{1, 1};

  void Draw(Painter& painter, const CameraView&) override {
    painter.DrawText(this, text, style, box, 0, scale);
  }
};

class TextTest : public ::testing::Test {
 protected:
  TextTest() : t(test::ScreenOf(400, 200)) {
    GameObject& camera = t.world().CreateObject("Main Camera");
    camera.AddComponent<Camera>().backgroundColor = Color::White();
    label = &t.world().CreateObject("Label").AddComponent<Label>();
  }
  // Draws a frame and returns how many texts have been rendered so far.
  std::size_t Draw() {
    t.engine().video().Draw(t.engine().FrameToDraw(), true);
    return t.engine().video().TextRenders();
  }

  test::TestEngine t;
  Label* label;
};

TEST_F(TextTest, TextIsRenderedOncePerChangeNotPerFrame) {
  EXPECT_EQ(Draw(), 1u);
  EXPECT_EQ(Draw(), 1u);
  label->style.color = Color::Black().WithAlpha(0.3f);  // a fade
  label->box.x += 40;                                   // a move
  EXPECT_EQ(Draw(), 1u);
  label->text = "Level 13";
  EXPECT_EQ(Draw(), 2u);

  // A pulse: the shown size moves a little each frame; the text is rendered again only once it
  // holds still.
  for (float s : {1.02f, 1.04f, 1.06f, 1.04f, 1.02f}) {
    label->scale = {s, s};
    EXPECT_EQ(Draw(), 2u) << "scale " << s;
  }
  EXPECT_EQ(Draw(), 3u);  // 1.02 held for a frame
  EXPECT_EQ(Draw(), 3u);

  // Far from the rendered size, it is rendered at once, for sharpness.
  label->scale = {2, 2};
  EXPECT_EQ(Draw(), 4u);
}

// The box spans x 100..300 and y 50..150 on a white screen; the text is black.
TEST_F(TextTest, TextIsAlignedInItsBoxAndVerticallyCentred) {
  struct Case {
    TextAlign align;
    double anchor;  // where the glyphs' left edge, middle or right edge sits
  };
  const Case cases[] = {{TextAlign::Left, 100}, {TextAlign::Center, 200}, {TextAlign::Right, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    label->style.align = c.align;
    label->style.sizePx = 40;
    label->style.color = Color::Black();
    t.engine().app().CaptureScreenshot("text.png");
    t.Frames(1);
    test::Png shot(t.dataDir() / "text.png");
    ASSERT_TRUE(shot.Loaded());
    int left = 400, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) {
        if (shot.At(x, y).r > 128) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GT(right - left, 100);  // "Level 12" at 40 px
    const double at = c.align == TextAlign::Left     ? left
                      : c.align == TextAlign::Center ? (left + right) / 2.0
                                                     : right;
    EXPECT_NEAR(at, c.anchor, 6) << "glyphs from " << left << " to " << right;
    EXPECT_NEAR((top + bottom) / 2.0, 100, 8) << "glyphs from " << top << " to " << bottom;
  }
}

}  // namespace
}  // namespace lf
