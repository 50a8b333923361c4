// The window backend, run on SDL's offscreen video driver so that it needs no display: the
// frame it shows can be saved, and window events reach Input as the pointer and the back key.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTesting.h"
#include "app/desktop/DesktopPlatform.h"
#include "platform/app/BuildInfo.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Video.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

// Each test gets its own engine, window and empty data directory. Pushed SDL events only wait in
// SDL's queue, so a test pushes first, then ticks the engine, then reads Input or Video.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LINEFALL_WINDOW_DRIVER=x11 runs them on a display (one that keeps a window's contents).
    const char* driver = std::getenv("LINEFALL_WINDOW_DRIVER");
    // This must come before the engine is built, because SDL picks its video driver when video
    // starts. The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
    // A static switch shared by the whole process, so TearDown turns it back on for the tests that
    // follow.
    Log::Echo(false);
    EngineOptions o;
    o.headless = false;
    // The pixel positions and finger fractions in the tests are worked out from this 300x200 size,
    // so changing it means recomputing them.
    o.width = 300;
    o.height = 200;
    o.dataDir = dir.path();
    o.contentDir = build::kContentDir;
    o.assetDir = build::kAssetDir;
    engine = std::make_unique<Engine>(o, linefall::MakeDesktopPlatform(o));
  }
  void TearDown() override {
    // The engine goes first, while the driver variable and the data directory it was built with
    // still exist.
    engine.reset();
    unsetenv("SDL_VIDEODRIVER");
    Log::Echo(true);
  }

  // SDL_PushEvent copies the event, so a local one is enough; it returns 1 when queued, 0 when
  // filtered out and a negative number on error. A failed ASSERT leaves only this helper, not the
  // test that called it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL_Event is a union, so the position has to go into the member that matches the type: motion
  // for a move, button for a press or release. `which` names the device and tells a real mouse
  // from one SDL makes up out of touches.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // x and y run from 0 to 1 across the window, not in pixels, and `id` tells the fingers apart.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Only the keycode is set. The repeat field stays 0, so a repeated key looks here like a second
  // plain press.
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }

  // Declared before the engine so that it is destroyed after it.
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(WindowTest, TheShownFrameCanBeSaved) {
  Video& video = engine->video();
  ASSERT_NE(video.RendererName(), "none");
  EXPECT_EQ(video.Width(), 300);
  EXPECT_EQ(video.Height(), 200);

  GameObject& cameraObject = engine->world().CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  // This is half the view's height in units: 2 units over 200 px makes 100 px per unit.
  camera.orthographicSize = 1;
  camera.backgroundColor = {1, 0, 0, 1};
  GameObject& block = engine->world().CreateObject("Block");
  SpriteRenderer& r = block.AddComponent<SpriteRenderer>();
  r.sprite = engine->assets().Get<Sprite>("ui_white");  // 8x8 px
  r.color = {0, 0, 1, 1};
  block.transform().LocalScale({5, 5, 1});  // 40x40 px at the centre

  // The request is only noted here; the tick that follows draws the frame and writes the file into
  // the data directory.
  engine->app().CaptureScreenshot("window.png");
  engine->Tick();
  test::Png shot(dir.path() / "window.png");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(test::Near(shot.At(10, 10), {255, 0, 0})) << test::ToString(shot.At(10, 10));
  EXPECT_TRUE(test::Near(shot.At(150, 100), {0, 0, 255})) << test::ToString(shot.At(150, 100));
  // The block is 40 px wide around x = 150, so it starts at 130. Background at 125 shows that it
  // is not drawn too large.
  EXPECT_TRUE(test::Near(shot.At(125, 100), {255, 0, 0})) << test::ToString(shot.At(125, 100));
}

TEST_F(WindowTest, AResizedWindowDrawsAtItsNewSize) {
  GameObject& cameraObject = engine->world().CreateObject("Main Camera");
  cameraObject.AddComponent<Camera>().backgroundColor = {0, 1, 0, 1};
  engine->Tick();
  // The renderer draws through GL here, current on the game's window.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  // One side shrinks and the other grows, so a mix-up of the two or a kept old size shows. The
  // very next tick must already draw and save at the new size.
  SDL_SetWindowSize(window, 240, 320);
  engine->app().CaptureScreenshot("resized.png");
  engine->Tick();
  EXPECT_EQ(engine->video().Width(), 240);
  EXPECT_EQ(engine->video().Height(), 320);
  test::Png shot(dir.path() / "resized.png");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), 240);
  EXPECT_EQ(shot.Height(), 320);
  // The last pixel of the new frame. Row 319 lies below the old height of 200, so it is green only
  // if the drawing area grew with the window.
  EXPECT_TRUE(test::Near(shot.At(239, 319), {0, 255, 0})) << test::ToString(shot.At(239, 319));
}

TEST_F(WindowTest, AFrameIsDrawnOnlyWhenSomethingChangedAndTheWindowIsSeen) {
  GameObject& cameraObject = engine->world().CreateObject("Main Camera");
  cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
  GameObject& block = engine->world().CreateObject("Block");
  SpriteRenderer& r = block.AddComponent<SpriteRenderer>();
  r.sprite = engine->assets().Get<Sprite>("ui_white");
  Video& video = engine->video();
  // Returns how many of the given ticks really drew, as the difference of a running counter. A
  // tick with nothing to draw still runs the game.
  auto drawnOver = [&](int frames) {
    const std::size_t before = video.FramesDrawn();
    for (int i = 0; i < frames; ++i) engine->Tick();
    return video.FramesDrawn() - before;
  };

  EXPECT_EQ(drawnOver(10), 2u) << "the first frame, and once more as nothing changed";
  block.transform().Position({0.5f, 0, 0});
  EXPECT_EQ(drawnOver(10), 2u) << "a move, then still";
  // Counted over one tick only, so the repeat frame that follows a change is still to come.
  r.color = {1, 0, 0, 1};
  EXPECT_EQ(drawnOver(1), 1u) << "a change of colour is drawn";

  // A still frame is drawn all the same when a picture of it is wanted.
  drawnOver(5);
  // The five ticks before this use up the repeat frame of the colour change, so the frame counted
  // next comes from the screenshot request.
  engine->app().CaptureScreenshot("still.png");
  EXPECT_EQ(drawnOver(1), 1u);
  test::Png shot(dir.path() / "still.png");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(test::Near(shot.At(10, 10), {0, 0, 255})) << test::ToString(shot.At(10, 10));

  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_HideWindow(window);
  // Moved while hidden so that there is a change waiting to be drawn; otherwise a count of 0 could
  // just mean a still scene.
  block.transform().Position({-0.5f, 0, 0});
  EXPECT_EQ(drawnOver(10), 0u) << "nothing is drawn while nobody can see it";
  SDL_ShowWindow(window);
  // A lower bound, since the test does not fix how many frames it takes to come back.
  EXPECT_GE(drawnOver(10), 1u) << "shown again, the window gets its frame";
}

TEST_F(WindowTest, AFrameDrawsAgainOnlyWhereItChanged) {
  GameObject& cameraObject = engine->world().CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 1;  // 100 px per unit on this 200 px high window
  camera.backgroundColor = {1, 0, 0, 1};
  // Places a blue square at a world position. With 100 px per unit and the centre at (150, 100),
  // the one at (-1, 0) is centred on pixel (50, 100) and the one at (1, 0.5) on (250, 50), as y
  // points up in the world and down on the screen.
  auto block = [&](const char* name, Vector3 at) -> SpriteRenderer& {
    GameObject& o = engine->world().CreateObject(name);
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = engine->assets().Get<Sprite>("ui_white");
    r.color = {0, 0, 1, 1};
    o.transform().LocalScale({2.5f, 2.5f, 1});  // 20x20 px
    o.transform().Position(at);
    return r;
  };
  SpriteRenderer& moving = block("Moving", {-1, 0, 0});
  block("Still", {1, 0.5f, 0});
  Video& video = engine->video();
  // Enough ticks for the first frame and its repeat, so that the frame measured below holds
  // nothing but the move.
  for (int i = 0; i < 3; ++i) engine->Tick();
  SDL_Renderer* renderer = SDL_GetRenderer(SDL_GL_GetCurrentWindow());
  ASSERT_NE(renderer, nullptr);
  // Reads one pixel back from the renderer; the pitch of 3 is one RGB pixel. The buffer starts at
  // zero, so a failed read gives black, which none of the checks expects.
  auto at = [&](int x, int y) {
    Uint8 p[3] = {};
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB24, p, 3);
    return test::Rgb{p[0], p[1], p[2]};
  };

  // Half a unit is 50 px, from x = 50 to x = 100. The old and new squares together fit in 70x20 =
  // 1400 px, far below the limit of 15000 checked below.
  moving.transform().Position({-0.5f, 0, 0});
  engine->Tick();
  // A window that loses its contents after each frame has to be redrawn in full, so there is no
  // partial frame to check.
  if (video.LastFramePixels() == 300u * 200u)
    GTEST_SKIP() << "this window does not keep its contents";
  EXPECT_LT(video.LastFramePixels(), 300u * 200u / 4) << "the move, not the screen";
  // What the window shows is the whole new frame: the block gone from where it was, at its new
  // place, the other block untouched.
  EXPECT_TRUE(test::Near(at(100 - 50, 100), {255, 0, 0})) << test::ToString(at(50, 100));
  EXPECT_TRUE(test::Near(at(150 - 50, 100), {0, 0, 255})) << test::ToString(at(100, 100));
  EXPECT_TRUE(test::Near(at(250, 50), {0, 0, 255})) << test::ToString(at(250, 50));
  EXPECT_TRUE(test::Near(at(5, 5), {255, 0, 0})) << test::ToString(at(5, 5));
  // The background shows wherever no sprite covers it, so this change cannot be limited to a small
  // area.
  camera.backgroundColor = {0, 1, 0, 1};
  engine->Tick();
  EXPECT_EQ(video.LastFramePixels(), 300u * 200u) << "another background is the whole screen";
}

TEST_F(WindowTest, TheMouseTheFirstFingerAndTheBackKeyReachInput) {
  Input& input = engine->input();
  engine->Tick();  // the window opens with the first frame
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
  engine->Tick();
  EXPECT_TRUE(input.WentDown());
  EXPECT_EQ(input.Position(), (Vector2{30, 40}));

  // Touches also come as mouse events, which are left to the touch events.
  Push(Mouse(SDL_MOUSEMOTION, 35, 45));
  // Pushed after the real move, so if it were heeded the pointer would end at (290, 190).
  Push(Mouse(SDL_MOUSEMOTION, 290, 190, SDL_TOUCH_MOUSEID));
  engine->Tick();
  EXPECT_TRUE(input.Held());
  EXPECT_EQ(input.Position(), (Vector2{35, 45}));

  Push(Mouse(SDL_MOUSEBUTTONUP, 36, 46));
  engine->Tick();
  EXPECT_TRUE(input.WentUp());
  EXPECT_FALSE(input.Held());

  // Finger positions are fractions of the window; a second finger does not move the pointer.
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // Finger 8 lands while finger 7 is down; following it would put the pointer at (270, 180)
  // instead of 0.5 * 300 = 150 and 0.25 * 200 = 50.
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  engine->Tick();
  EXPECT_TRUE(input.WentDown());
  EXPECT_EQ(input.Position(), (Vector2{150, 50}));
  Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  // The second finger lifts while the first stays down, so the pointer must remain held. The first
  // then moves to 0.25 * 300 = 75 and 0.5 * 200 = 100.
  Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  engine->Tick();
  EXPECT_TRUE(input.Held());
  EXPECT_EQ(input.Position(), (Vector2{75, 100}));
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  engine->Tick();
  EXPECT_TRUE(input.WentUp());

  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  engine->Tick();
  EXPECT_TRUE(input.BackHeld());
  EXPECT_TRUE(input.BackWentDown());
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));  // the key repeating while held is not a new press
  engine->Tick();
  EXPECT_TRUE(input.BackHeld());
  EXPECT_FALSE(input.BackWentDown());
  Push(Key(SDL_KEYUP, SDLK_ESCAPE));
  engine->Tick();
  EXPECT_FALSE(input.BackHeld());
  Push(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  engine->Tick();
  EXPECT_TRUE(input.BackHeld());
  Push(Key(SDL_KEYUP, SDLK_AC_BACK));
  // Takes in the release, so that the Escape below counts as a new press.
  engine->Tick();
  // A quick press whose release arrives in the same frame is still a press.
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  // Both events are read in one tick: the press is still reported for that frame, though the key
  // is already up when it ends.
  Push(Key(SDL_KEYUP, SDLK_ESCAPE));
  engine->Tick();
  EXPECT_TRUE(input.BackWentDown());
  EXPECT_FALSE(input.BackHeld());

  EXPECT_FALSE(engine->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  engine->Tick();
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(WindowTest, AMinimisedWindowSendsTheGameToTheBackground) {
  std::vector<std::string> journal;
  // The journal is a static pointer to a local vector. It is set back to null before the test
  // ends, because TearDown destroys the engine only after the vector is gone.
  test::Recorder::journal = &journal;
  engine->world().CreateObject("Game").AddComponent<test::Recorder>();
  engine->Tick();
  // Drops the lines from creation and the first frame, leaving only what the window events cause.
  journal.clear();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  engine->Tick();
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(e);
  engine->Tick();
  test::Recorder::journal = nullptr;
  // The window event is handled before the objects' turn in the same tick, so each pause or resume
  // comes ahead of "every". The object still gets its turn in the frame that paused it.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Game.pause", "Game.every", "Game.resume", "Game.every"}));
}

}  // namespace
}  // namespace lf
