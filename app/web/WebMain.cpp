// linefall in a browser: the game of the desktop build, one engine frame per animation frame of
// the page (web/shell.html and web/page.js hold the page's side).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/web/WebPlatform.h"
#include "game/core/GameRun.h"
#include "game/gameplay/LevelData.h"
#include "platform/app/GameFolders.h"
#include "platform/automation/StateDump.h"
#include "platform/log/Recent.h"
#include "platform/store/Store.h"

namespace {

using namespace linefall;

std::unique_ptr<lf::Engine> g_engine;
bool g_drawn = false;
// How long the engine's own work took in each of the latest frames, in milliseconds.
lf::Recent<double> g_frameWork(4096);

lf::AutomationHooks& Hooks() {
  static lf::AutomationHooks hooks = MakeAutomationHooks(*g_engine);
  return hooks;
}

const char* Answer(const std::optional<lf::Vector2>& point, const std::string& why) {
  static std::string text;
  text = (point ? nlohmann::json{{"x", point->x}, {"y", point->y}} : nlohmann::json{{"error", why}})
             .dump();
  return text.c_str();
}

void Frame() {
  const double start = emscripten_get_now();
  g_engine->Tick();
  g_frameWork.Push(emscripten_get_now() - start);
  if (!g_drawn) {
    g_drawn = true;
    EM_ASM({ LinefallPage.drawn(); });
  }
  if (!g_engine->QuitRequested()) return;
  // The player left from the exit confirmation: what is pending is saved and the page says so.
  g_engine->store().Flush();
  emscripten_cancel_main_loop();
  EM_ASM({ LinefallPage.left(); });
}

}  // namespace

extern "C" {

// The state dump of the harness, for the page's tests (window.linefall.state()).
EMSCRIPTEN_KEEPALIVE const char* linefall_state() {
  static std::string text;
  text = g_engine ? lf::StateDump(*g_engine, DumpSections(*g_engine))
                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                  : "{}";
  return text.c_str();
}

// Where, in the canvas's pixels, a finger presses the button bound to `handler` (or named so),
// as the harness's press step finds it: {"x", "y"}, or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* linefall_press_point(const char* handler, int byName) {
  std::string why;
  auto point = g_engine ? Hooks().pressPoint(handler, 0, byName != 0, why) : std::nullopt;
  return Answer(point, g_engine ? why : "the game has not started");
}

// A point of the play field in the canvas's pixels, through the main camera of the moment.
EMSCRIPTEN_KEEPALIVE const char* linefall_world_point(double x, double y) {
  std::string why;
  auto point =
      g_engine ? Hooks().worldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0F}, why)
               : std::nullopt;
  return Answer(point, g_engine ? why : "the game has not started");
}

// The game's clock, in seconds.
EMSCRIPTEN_KEEPALIVE double linefall_time() { return g_engine ? g_engine->clock().Now() : 0.0; }

// The engine's work in each frame since the last reset, in milliseconds, as a JSON list.
EMSCRIPTEN_KEEPALIVE const char* linefall_frame_work(int reset) {
  static std::string text;
  nlohmann::json list = nlohmann::json::array();
  for (double ms : g_frameWork) list.push_back(ms);
  if (reset != 0) g_frameWork.Clear();
  text = list.dump();
  return text.c_str();
}

// The browser's back button (or the page's own back gesture): the game's back key.
EMSCRIPTEN_KEEPALIVE void linefall_back() {
  if (!g_engine) return;
  g_engine->input().QueueBack(true);
  g_engine->input().QueueBack(false);
}

// Whether every frame counts a fixed sixtieth of a second rather than the wall clock's time: a
// test that replays input sends it for a moment of the game's clock, which a slow machine would
// otherwise run past while the input travels.
EMSCRIPTEN_KEEPALIVE void linefall_fixed_step(int fixed) {
  if (g_engine) g_engine->SetFixedStep(fixed != 0);
}

// Another tab took the store over: this one stops where it is (web/page.js shows why).
EMSCRIPTEN_KEEPALIVE void linefall_hold() {
  if (!g_engine) return;
  g_engine->SetPaused(true);
  emscripten_pause_main_loop();
}

// The browser lets the game save again after refusing it at the start of the visit.
EMSCRIPTEN_KEEPALIVE void linefall_store_back() {
  if (g_engine) g_engine->store().Save();
}

// The level being played (from 0), or -1 off the gameplay screen: a reload starts it again.
EMSCRIPTEN_KEEPALIVE int linefall_level() {
  return g_engine && g_engine->scenes().ActiveName() == "GamePlay"
             ? GameRun::Of(g_engine->world()).level
             : -1;
}

// The page goes to the background or comes back.
EMSCRIPTEN_KEEPALIVE void linefall_visible(int visible) {
  if (g_engine) g_engine->SetPaused(visible == 0);
}
}

int main() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  lf::EngineOptions options;
  options.headless = false;
  options.width = std::max(1, static_cast<int>(cssWidth));
  options.height = std::max(1, static_cast<int>(cssHeight));
  options.seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  options.dataDir = "/data";
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  const lf::GameFolders folders = lf::FindGameFolders();
  options.contentDir = folders.content;
  options.assetDir = folders.assets;
  options.silentAudio = false;
  options.launchLinks = true;

  g_engine = std::make_unique<lf::Engine>(options, MakeWebPlatform(options));
  RegisterGameTypes();
  // A reload during a level comes back to that level's start.
  const int level = EM_ASM_INT({ return LinefallPage.resumeLevel(); });
  const bool resume = level >= 0 && level < LevelData::TOTAL_LEVELS && LevelData::HasLayout(level);
  if (!(resume ? StartLevel(*g_engine, level) : StartGame(*g_engine, std::nullopt))) return 1;
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
