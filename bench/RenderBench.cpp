// One gameplay-like frame drawn headless at 1080x1920: a full-screen background, 300 sprites of
// the game's kinds, turned and some see-through, and 30 interface elements (a picture with a
// label each) on a canvas. Each iteration draws the frame and waits until it is complete; no
// PNG is written. The label names the renderer that drew.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/DesktopPlatform.h"
#include "platform/app/BuildInfo.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Video.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using namespace lf;

constexpr int kSprites = 300;
constexpr int kElements = 30;

// The pieces of a level, a stroke being the stretched white bar.
constexpr std::array kWorldKinds = {"line_bar",
                                    "line_bar",
                                    "line_bar",
                                    "line_h_default",
                                    "line_v_default",
                                    "ball_default",
                                    "ball_melon",
                                    "coin",
                                    "coin",
                                    "star",
                                    "star",
                                    "obstacle_block",
                                    "obstacle_circle",
                                    "obstacle_gear",
                                    "obstacle_triangle",
                                    "obstacle_bar",
                                    "target",
                                    "cloud",
                                    "hazard",
                                    "ball_planet"};
// Buttons, counters and pills of the interface, with their sizes in canvas units.
struct ElementKind {
  const char* sprite;
  Vector2 size;
};
constexpr std::array kElementKinds = {ElementKind{"btn_pause", {150, 150}},
                                      ElementKind{"ui_counter", {250, 90}},
                                      ElementKind{"ui_pill_sunflower", {300, 100}}};

// Adds a camera, a background, the pieces and then the interface, all owned by the engine's world.
// It runs once, before the timed loop, so its own cost is not measured.
void BuildWorld(Engine& engine) {
  World& world = engine.world();
  AssetDatabase& assets = engine.assets();
  GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.Tag("MainCamera");
  cameraObject.transform().Position({0, 0, -10});
  cameraObject.AddComponent<Camera>().orthographicSize = 9.6f;

  GameObject& background = world.CreateObject("Background");
  SpriteRenderer& bg = background.AddComponent<SpriteRenderer>();
  bg.sprite = assets.Get<Sprite>("bg_default");
  bg.sortingLayer = "Background";

  // The fixed seed makes each run draw the same numbers, so timings compare like with like. The
  // numbers are taken in sequence: an added, removed or moved call to between changes every later
  // piece.
  std::mt19937 random(7);
  auto between = [&random](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  for (int i = 0; i < kSprites; ++i) {
    GameObject& o = world.CreateObject("Piece" + std::to_string(i));
    o.transform().Position({between(-5, 5), between(-9, 9), 0});
    o.transform().Rotation(between(0, 360));
    // With 20 entries, 300 pieces use each entry 15 times. line_bar is listed three times, which
    // gives 45 strokes.
    const char* kind = kWorldKinds[i % kWorldKinds.size()];
    // Drawn for strokes too, although they ignore it. A stroke then draws its length as well, so
    // it takes one number more than other pieces.
    const float scale = between(0.6f, 1.4f);
    // A stroke: half a unit to 2.5 units long, 0.16 thick.
    const bool stroke = std::string_view(kind) == "line_bar";
    // Only the chosen branch is evaluated, so the length is drawn for strokes alone.
    o.transform().LocalScale(stroke ? Vector3{between(0.25f, 1.25f), 0.08f, 1}
                                    : Vector3{scale, scale, 1});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = assets.Get<Sprite>(kind);
    r.color = stroke ? Color{0.17f, 0.18f, 0.26f, 1} : Color::White();
    // Makes 75 of the 300 pieces see-through. As 4 divides 20, they always fall on the same
    // entries: 0, 4, 8, 12 and 16, which are a line_bar, line_v_default, a coin, obstacle_circle
    // and target.
    if (i % 4 == 0) r.color.a = between(0.3f, 0.9f);
    // Neighbouring pieces get orders 0, 1, 2 in turn. As 3 does not divide 20, the 15 uses of an
    // entry spread evenly, five to each order.
    r.sortingOrder = i % 3;
  }

  GameObject& canvasObject =
      world.CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  canvasObject.AddComponent<Canvas>();
  for (int i = 0; i < kElements; ++i) {
    GameObject& element =
        world.CreateObject("Element" + std::to_string(i), &canvasObject.transform(),
                           std::make_unique<RectTransform>());
    // The cast is unchecked and holds only because the object was created with a RectTransform
    // just above.
    auto& rect = static_cast<RectTransform&>(element.transform());
    const ElementKind& kind = kElementKinds[i % kElementKinds.size()];
    // Three columns and ten rows: element 0 sits at (-360, -850) and element 29, in column 2 and
    // row 9, at (360, 680). The steps of 360 and 170 exceed the largest width, 300, and height,
    // 150, so elements do not overlap.
    rect.AnchoredPosition(
        {-360.0f + static_cast<float>(360 * (i % 3)), -850.0f + static_cast<float>(170 * (i / 3))});
    rect.SizeDelta(kind.size);
    element.AddComponent<Image>().sprite = assets.Get<Sprite>(kind.sprite);

    GameObject& label =
        world.CreateObject("Label", &element.transform(), std::make_unique<RectTransform>());
    static_cast<RectTransform&>(label.transform()).SizeDelta(kind.size);
    Text& text = label.AddComponent<Text>();
    // The 30 texts all differ: element 0 shows "Level 1", element 1 "150", element 28 "Level 29"
    // and element 29 "4350".
    text.text = i % 2 ? std::to_string(150 * i) : "Level " + std::to_string(i + 1);
    text.fontSize = 48;
  }
}

void GameplayFrame(benchmark::State& state) {
  Log::Echo(false);
  const fs::path dir =
      fs::temp_directory_path() / ("linefall-render-bench-" + std::to_string(getpid()));
  {
    EngineOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    o.dataDir = dir;
    o.contentDir = build::kContentDir;
    o.assetDir = build::kAssetDir;
    Engine engine(o, linefall::MakeDesktopPlatform(o));
    BuildWorld(engine);
    // One whole frame first: the interface is laid out, textures are loaded, text is rendered.
    engine.Tick();
    Video& video = engine.video();
    video.Draw(engine.FrameToDraw(), true);
    video.Finish();
    for (auto _ : state) {
      video.Draw(engine.FrameToDraw(), true);
      video.Finish();
    }
    state.SetLabel(video.RendererName());
    // Screens of pixels a frame fills, against the single screen of FullWindowCopy.
    state.counters["screens"] = video.LastFramePaint();
  }
  fs::remove_all(dir);
}
BENCHMARK(GameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The yardstick for a frame: one full-screen texture copied onto a headless 1080x1920 screen
// on the renderer a headless run draws with, and waited for as GameplayFrame waits.
void FullWindowCopy(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  constexpr int kWidth = 1080, kHeight = 1920;
  SDL_Window* window =
      started ? SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN) : nullptr;
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STATIC, kWidth, kHeight)
                                  : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
  } else {
    // A gradient, so that no driver can copy it as one colour.
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
            0xFF000000u | static_cast<Uint32>((x * 255 / kWidth) << 16) |
            static_cast<Uint32>((y * 255 / kHeight) << 8);
      }
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    Uint8 pixel[3];
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB24, pixel, 3);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) state.SetLabel(info.name);
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(FullWindowCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
