// linefall in a browser: the game of the desktop build, one engine frame per animation frame of
// the page (web/shell.html and web/page.js hold the page's side).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/web/WebPlatform.h"
#include "platform/app/GameFolders.h"
#include "platform/automation/StateDump.h"
#include "platform/store/Store.h"

namespace {

using namespace linefall;

std::unique_ptr<lf::Engine> g_engine;

void Frame() {
  g_engine->Tick();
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

// The browser's back button (or the page's own back gesture): the game's back key.
EMSCRIPTEN_KEEPALIVE void linefall_back() {
  if (!g_engine) return;
  g_engine->input().QueueBack(true);
  g_engine->input().QueueBack(false);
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

  ResetRunState();
  g_engine = std::make_unique<lf::Engine>(options, MakeWebPlatform(options));
  RegisterGameTypes();
  if (!StartGame(*g_engine, std::nullopt)) return 1;
  EM_ASM({ LinefallPage.started(); });
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
