#include "platform/render/Video.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTesting.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using test::Near;
using test::Rgb;

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kNone{0, 0, 0, 0};
constexpr Rgb kTeal{27, 154, 170};

// Picks the headless backend for one test: SDL's offscreen GL renderer when it works (the
// default), or the software renderer.
class Backend {
 public:
  explicit Backend(bool software) {
    if (software) setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  ~Backend() { unsetenv("SDL_RENDER_DRIVER"); }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
};

// A camera showing 100 px per world unit on a screen `height` pixels high.
Camera& AddCamera(World& world, int height, Color background) {
  GameObject& o = world.CreateObject("Main Camera");
  o.Tag("MainCamera");
  o.transform().Position({0, 0, -10});
  Camera& camera = o.AddComponent<Camera>();
  camera.orthographicSize = static_cast<float>(height) / 200.0f;
  camera.backgroundColor = background;
  return camera;
}

SpriteRenderer& AddSprite(World& world, const Sprite& sprite, Vector3 at, Color color) {
  GameObject& o = world.CreateObject("Sprite");
  o.transform().Position(at);
  SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
  r.sprite = &sprite;
  r.color = color;
  return r;
}

class VideoTest : public ::testing::TestWithParam<bool> {};

// A 400x300 screen at 100 px per unit: world (0, 0) is pixel (200, 150). The sprite is 100x50
// px, its left half white and its right half clear, so mirroring and turning show.
TEST_P(VideoTest, AScreenshotShowsWhatThePlayerSees) {
  Backend backend(GetParam());
  test::TestEngine t(test::ScreenOf(400, 300));
  Sprite half;
  const auto png = t.dataDir() / "half.png";
  ASSERT_TRUE(test::WritePng(png, 100, 50, [](int x, int) { return x < 50 ? kWhite : kNone; }));
  test::PointSpriteAt(half, png);

  World& w = t.world();
  AddCamera(w, 300, {27 / 255.0f, 154 / 255.0f, 170 / 255.0f, 1});
  AddSprite(w, half, {-1, 0.75f, 0}, {1, 0.5f, 0, 1});              // centre (100, 75)
  AddSprite(w, half, {1, 0.75f, 0}, {1, 0.5f, 0, 1}).flipX = true;  // centre (300, 75)
  AddSprite(w, half, {-1, -0.75f, 0}, {0, 1, 0, 1})                 // centre (100, 225)
      .transform()
      .Rotation(90);
  AddSprite(w, half, {1, -0.75f, 0}, {1, 1, 1, 0.5f});  // centre (300, 225)
  // Sorting beats creation order: red on top of blue though made first.
  AddSprite(w, half, {0, 0, 0}, {1, 0, 0, 1}).sortingLayer = "Foreground";  // centre (200, 150)
  AddSprite(w, half, {0, 0, 0}, {0, 0, 1, 1}).sortingLayer = "Background";

  t.engine().app().CaptureScreenshot("shot.png");
  t.Frames(1);
  test::Png shot(t.dataDir() / "shot.png");
  ASSERT_TRUE(shot.Loaded()) << "renderer: " << t.engine().video().RendererName();
  ASSERT_EQ(shot.Width(), 400);
  ASSERT_EQ(shot.Height(), 300);

  struct Probe {
    int x, y;
    Rgb expected;
    const char* what;
  };
  const Probe probes[] = {
      {5, 5, kTeal, "background"},
      {395, 295, kTeal, "background"},
      {75, 75, {255, 128, 0}, "tinted left half"},
      {125, 75, kTeal, "clear right half"},
      {275, 75, kTeal, "mirrored: clear half on the left"},
      {325, 75, {255, 128, 0}, "mirrored: tinted half on the right"},
      {100, 250, {0, 255, 0}, "turned a quarter anticlockwise: the left half at the bottom"},
      {100, 200, kTeal, "turned: the clear half at the top"},
      {65, 225, kTeal, "turned: nothing beside it"},
      {275, 225, {141, 205, 213}, "half transparent white over the background"},
      {175, 150, {255, 0, 0}, "the foreground sprite over the background one"},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(Near(shot.At(p.x, p.y), p.expected))
        << p.what << " at (" << p.x << ", " << p.y << "): " << test::ToString(shot.At(p.x, p.y))
        << ", expected " << test::ToString(p.expected) << " (" << t.engine().video().RendererName()
        << ")";
  }
}

// Pictures share atlas pages; an opaque one stretched large must still reach its edges in its
// own colour, with nothing of its neighbours or of the gaps between them filtered in.
TEST_P(VideoTest, AStretchedOpaqueSpriteKeepsItsColourToItsEdges) {
  Backend backend(GetParam());
  test::TestEngine t(test::ScreenOf(200, 200));
  Sprite red, green;
  const auto redPng = t.dataDir() / "red.png", greenPng = t.dataDir() / "green.png";
  ASSERT_TRUE(test::WritePng(redPng, 10, 10, [](int, int) { return SDL_Color{255, 0, 0, 255}; }));
  ASSERT_TRUE(test::WritePng(greenPng, 10, 10, [](int, int) { return SDL_Color{0, 255, 0, 255}; }));
  test::PointSpriteAt(red, redPng);
  test::PointSpriteAt(green, greenPng);
  AddCamera(t.world(), 200, Color::Black());
  AddSprite(t.world(), green, {-0.9f, 0.9f, 0}, Color::White());  // beside it on the page
  AddSprite(t.world(), red, {0, 0, 0}, Color::White()).transform().LocalScale({8, 8, 1});

  t.engine().app().CaptureScreenshot("edges.png");
  t.Frames(1);
  test::Png shot(t.dataDir() / "edges.png");
  ASSERT_TRUE(shot.Loaded());
  // The sprite covers pixels 60..139 both ways.
  for (auto [x, y] : {std::pair{60, 100}, {139, 100}, {100, 60}, {100, 139}, {60, 60}}) {
    EXPECT_TRUE(Near(shot.At(x, y), {255, 0, 0}, 2))
        << "at (" << x << ", " << y << "): " << test::ToString(shot.At(x, y));
  }
  EXPECT_TRUE(Near(shot.At(58, 100), {0, 0, 0}, 0));
}

// Part of a sprite (a bar's fill): the part's own pixels stretched over the box, from wherever
// the picture lies on its atlas page.
class SpritePart final : public Renderer {
  LF_COMPONENT(SpritePart)

 public:
  const Sprite* sprite = nullptr;
  float u0 = 0, u1 = 1;
  Vector2 centre;

  void Draw(Painter& painter, const CameraView&) override {
    painter.DrawSpritePart(*sprite, u0, 0, u1, 1, centre, {100, 50}, 0, Color::White());
  }
};

TEST_P(VideoTest, PartOfASpriteShowsOnlyThatPart) {
  Backend backend(GetParam());
  test::TestEngine t(test::ScreenOf(300, 100));
  Sprite half;
  const auto png = t.dataDir() / "half.png";
  ASSERT_TRUE(test::WritePng(png, 100, 50, [](int x, int) { return x < 50 ? kWhite : kNone; }));
  test::PointSpriteAt(half, png);
  AddCamera(t.world(), 100, Color::Black());
  SpritePart& white = t.world().CreateObject("White").AddComponent<SpritePart>();
  white.sprite = &half;
  white.u1 = 0.45f;
  white.centre = {75, 50};
  SpritePart& clear = t.world().CreateObject("Clear").AddComponent<SpritePart>();
  clear.sprite = &half;
  clear.u0 = 0.55f;
  clear.centre = {225, 50};

  t.engine().app().CaptureScreenshot("part.png");
  t.Frames(1);
  test::Png shot(t.dataDir() / "part.png");
  ASSERT_TRUE(shot.Loaded());
  for (int x : {28, 75, 122}) {
    EXPECT_TRUE(Near(shot.At(x, 50), {255, 255, 255}))
        << x << ": " << test::ToString(shot.At(x, 50));
  }
  for (int x : {178, 225, 272}) {
    EXPECT_TRUE(Near(shot.At(x, 50), {0, 0, 0})) << x << ": " << test::ToString(shot.At(x, 50));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, VideoTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Offscreen"; });

TEST(VideoHeadlessTest, PrefersTheAcceleratedOffscreenRenderer) {
  test::TestEngine t(test::ScreenOf(64, 64));
  std::string name = t.engine().video().RendererName();
  EXPECT_NE(name, "none");
  if (name == "software") GTEST_SKIP() << "no offscreen GL here; the software renderer draws";
}

TEST(VideoHeadlessTest, WithoutAnyRendererTheGameRunsOnAndScreenshotsFail) {
  // No offscreen GL asked for, and a screen size no surface can have.
  Backend software(true);
  test::TestEngine t(test::ScreenOf(-1, -1));
  AddCamera(t.world(), 200, Color::Black());
  t.engine().app().CaptureScreenshot("never.png");
  t.Frames(2);
  EXPECT_EQ(t.engine().video().RendererName(), "none");
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "never.png"));
  std::vector<std::string> errors;
  for (const auto& line : Log::Lines()) {
    if (line.find("Cannot") == 0) errors.push_back(line.substr(0, line.find(':')));
  }
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Cannot draw", "Cannot write " + (t.dataDir() / "never.png").string()}));
}

TEST(VideoHeadlessTest, NothingIsDrawnOrLoadedUnlessAPictureIsWanted) {
  test::TestEngine t(test::ScreenOf(200, 200));
  AddCamera(t.world(), 200, Color::Black());
  AddSprite(t.world(), *t.engine().assets().Get<Sprite>("star"), {0, 0, 0}, Color::White());
  t.Frames(3);
  EXPECT_EQ(t.engine().video().TextureLoads(), 0u);
  EXPECT_FALSE(t.engine().video().SavePng(t.dataDir() / "none.png"));
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "none.png"));
  bool said = false;
  for (const auto& line : Log::Lines()) said = said || line.find("Cannot write") == 0;
  EXPECT_TRUE(said);
}

// The screen draws the frame it is handed and looks for nothing of its own: not the main camera,
// not every renderer of the world, not the canvases.
TEST(VideoHeadlessTest, TheScreenDrawsTheFrameItIsGiven) {
  test::TestEngine t(test::ScreenOf(200, 200));
  Sprite square;
  const auto png = t.dataDir() / "square.png";
  ASSERT_TRUE(test::WritePng(png, 50, 50, [](int, int) { return kWhite; }));
  test::PointSpriteAt(square, png);
  AddCamera(t.world(), 200, Color::Black());
  Camera& other = t.world().CreateObject("Other Camera").AddComponent<Camera>();
  other.transform().Position({0, 0, -10});
  other.orthographicSize = 1;
  other.backgroundColor = {1, 0, 0, 1};
  AddSprite(t.world(), square, {-0.5f, 0, 0}, Color::White());  // centre (50, 100)
  SpriteRenderer& given = AddSprite(t.world(), square, {0.5f, 0, 0}, {0, 0, 1, 1});  // (150, 100)
  t.Frames(1);

  std::vector<bool> canvasSides;
  Video& video = t.engine().video();
  video.Draw({.camera = &other,
              .renderers = {&given},
              .canvases = [&](Painter&, bool behindWorld) { canvasSides.push_back(behindWorld); }},
             true);
  ASSERT_TRUE(video.SavePng(t.dataDir() / "given.png"));
  test::Png shot(t.dataDir() / "given.png");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(Near(shot.At(5, 5), {255, 0, 0})) << "the given camera's background";
  EXPECT_TRUE(Near(shot.At(50, 100), {255, 0, 0})) << "a renderer the frame leaves out";
  EXPECT_TRUE(Near(shot.At(150, 100), {0, 0, 255})) << "the renderer the frame holds";
  EXPECT_EQ(canvasSides, (std::vector<bool>{true, false}));
}

TEST(VideoHeadlessTest, ASpritesSecondLoadComesFromTheCache) {
  test::TestEngine t(test::ScreenOf(200, 200));
  Video& video = t.engine().video();
  AddCamera(t.world(), 200, Color::Black());
  const Sprite& star = *t.engine().assets().Get<Sprite>("star");
  AddSprite(t.world(), star, {-0.5f, 0, 0}, Color::White());
  AddSprite(t.world(), star, {0.5f, 0, 0}, Color::White());

  video.Draw(t.engine().FrameToDraw(), true);
  EXPECT_EQ(video.TextureLoads(), 1u);
  EXPECT_EQ(video.TextureHits(), 1u);
  video.Draw(t.engine().FrameToDraw(), true);
  EXPECT_EQ(video.TextureLoads(), 1u);
  EXPECT_EQ(video.TextureHits(), 3u);
}

// A background is soft art: only its half-density picture ships, and it keeps its full size.
TEST(VideoHeadlessTest, SoftArtIsDrawnFromItsHalfDensityPictureAtItsFullSize) {
  test::TestEngine t(test::ScreenOf(200, 200));
  const Sprite& background = *t.engine().assets().Get<Sprite>("bg_default");
  EXPECT_EQ(background.widthPx, 1080);
  EXPECT_EQ(background.heightPx, 1920);
  EXPECT_EQ(background.file.parent_path().filename(), "sprites@0.5x");
  for (float scale : {0.25f, 1.0f, 2.0f}) EXPECT_EQ(background.FileFor(scale), background.file);
}

// Art is kept while it comes and goes on one screen, let go of when no frame has shown it for a
// few seconds, and at once when a new scene's first frame does not show it.
TEST(VideoHeadlessTest, PicturesNoFrameShowsAreLetGo) {
  test::TestEngine t(test::ScreenOf(200, 200));
  Video& video = t.engine().video();
  AddCamera(t.world(), 200, Color::Black());
  AddSprite(t.world(), *t.engine().assets().Get<Sprite>("star"), {-0.5f, 0, 0}, Color::White());
  GameObject& coin =
      AddSprite(t.world(), *t.engine().assets().Get<Sprite>("coin"), {0.5f, 0, 0}, Color::White())
          .gameObject();
  // A frame is drawn (headless) only when a picture is wanted.
  auto drawFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      t.Frames(1);
      video.Draw(t.engine().FrameToDraw(), true);
    }
  };
  drawFor(0.1);
  EXPECT_EQ(video.TextureLoads(), 2u);

  coin.SetActive(false);
  drawFor(1.5);
  coin.SetActive(true);
  drawFor(0.1);
  EXPECT_EQ(video.TextureLoads(), 2u);

  coin.SetActive(false);
  drawFor(4.5);
  coin.SetActive(true);
  drawFor(0.1);
  EXPECT_EQ(video.TextureLoads(), 3u);

  coin.SetActive(false);
  t.Frames(1);
  Clock::Current().SceneLoaded();
  video.Draw(t.engine().FrameToDraw(), true);
  coin.SetActive(true);
  drawFor(0.1);
  EXPECT_EQ(video.TextureLoads(), 4u);
}

// The 1x picture is red, the 2x one blue and the half one green: which shows says which was
// loaded.
TEST(VideoHeadlessTest, EachScreenUsesThePictureOfItsDensity) {
  struct Case {
    float orthographicSize;  // on a 200 px high screen
    Rgb expected;
    int side = 40;  // of the 1x picture
  };
  const Case cases[] = {
      {1.0f, {255, 0, 0}},  // 100 px per unit: the reference density
      {0.8f, {255, 0, 0}},  // 125 px per unit: still 1x
      {0.7f, {0, 0, 255}},  // ~143 px per unit
      {0.5f, {0, 0, 255}},  // 200 px per unit
      {1.5f, {255, 0, 0}},  // ~67 px per unit: still 1x
      {2.0f, {0, 255, 0}},  // 50 px per unit: half density
      // A 2x picture with more pixels than the screen is not worth its memory.
      {0.5f, {255, 0, 0}, 120},
      {0.5f, {0, 0, 255}, 100},  // 200x200: exactly the screen's pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("orthographicSize " + std::to_string(c.orthographicSize) + ", side " +
                 std::to_string(c.side));
    test::TestEngine t(test::ScreenOf(200, 200));
    Sprite sprite;
    auto normal = t.dataDir() / "normal.png", dense = t.dataDir() / "dense.png",
         half = t.dataDir() / "half.png";
    const int n = c.side;
    ASSERT_TRUE(test::WritePng(normal, n, n, [](int, int) { return SDL_Color{255, 0, 0, 255}; }));
    ASSERT_TRUE(test::WritePng(dense, 2 * n, 2 * n, [](int, int) {
      return SDL_Color{0, 0, 255, 255};
    }));
    ASSERT_TRUE(test::WritePng(half, n / 2, n / 2, [](int, int) {
      return SDL_Color{0, 255, 0, 255};
    }));
    test::PointSpriteAt(sprite, normal, dense, half);
    AddCamera(t.world(), 200, Color::Black()).orthographicSize = c.orthographicSize;
    AddSprite(t.world(), sprite, {0, 0, 0}, Color::White());
    t.engine().app().CaptureScreenshot("dense.png");
    t.Frames(1);
    test::Png shot(t.dataDir() / "dense.png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(Near(shot.At(100, 100), c.expected)) << test::ToString(shot.At(100, 100));
  }
}

// A trail drawn from left to right: opaque red at the object, fading out behind it.
TEST(VideoHeadlessTest, ATrailFadesBehindItsObject) {
  test::TestEngine t(test::ScreenOf(400, 200));
  AddCamera(t.world(), 200, Color::Black());
  GameObject& ball = t.world().CreateObject("Ball");
  TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 1;
  trail.startColor = {1, 0, 0, 1};
  trail.endColor = {1, 0, 0, 0};
  trail.startWidth = trail.endWidth = 0.2f;
  // 1.5 units a second from x = -1.5 for two seconds: the last second spans x 0..1.5, which is
  // pixels 200..350.
  for (int frame = 0; frame <= 120; ++frame) {
    ball.transform().Position({-1.5f + 1.5f * static_cast<float>(frame) / 60.0f, 0, 0});
    if (frame == 120) t.engine().app().CaptureScreenshot("trail.png");
    t.Frames(1);
  }
  test::Png shot(t.dataDir() / "trail.png");
  ASSERT_TRUE(shot.Loaded());
  const Rgb head = shot.At(345, 100), middle = shot.At(275, 100), tail = shot.At(205, 100);
  const Rgb gone = shot.At(150, 100), beside = shot.At(345, 60);
  EXPECT_GT(head.r, 230) << test::ToString(head);
  EXPECT_TRUE(Near(middle, {128, 0, 0}, 12)) << test::ToString(middle);
  EXPECT_LT(tail.r, 30) << test::ToString(tail);
  EXPECT_TRUE(Near(gone, {0, 0, 0}, 0)) << test::ToString(gone);
  EXPECT_TRUE(Near(beside, {0, 0, 0}, 0)) << test::ToString(beside);
}

}  // namespace
}  // namespace lf
