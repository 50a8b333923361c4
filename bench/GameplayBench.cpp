// A level being played: its frame without drawing, with a thousand kept strokes, the cost of
// (re)loading the gameplay scene, of loading one level's layout, and replaying every shipped
// solution.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "bench/BenchEngine.h"
#include "game/core/Constance.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/BounceBallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "platform/app/BuildInfo.h"
#include "platform/automation/Automation.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using namespace lf;
using namespace linefall;

struct Game {
  explicit Game(int level)
      : game("gameplay-" + std::to_string(level), bench::GameStart{"GamePlay", level}) {
    engine->Tick();
  }
  // Tap to start, with the ball caught in a V of two strokes under it so it stays in play.
  template <class T>
  T& Service() {
    return engine->world().Require<T>();
  }
  void Play() {
    Service<GamePlayUIManager>().TapToStartButtonClick();
    Service<BounceBallScript>().restart_Timer = 1e9f;
    Vector3 ball = Service<BallScript>().transform().Position();
    LineFactory& factory = *Service<LineDemo>().lineFactory;
    factory.GetLine({ball.x - 2, ball.y - 1}, {ball.x, ball.y - 3}, 0.1f, Color::Black());
    factory.GetLine({ball.x, ball.y - 3}, {ball.x + 2, ball.y - 1}, 0.1f, Color::Black());
    for (int i = 0; i < 120; ++i) engine->Tick();
  }
  bench::BenchEngine game;
  std::unique_ptr<Engine>& engine = game.engine;
};

void TypicalLevelFrame(benchmark::State& state) {
  Game game(12);
  game.Play();
  for (auto _ : state) game.engine->Tick();
  state.SetLabel("level 12 in play, headless, nothing drawn");
}
BENCHMARK(TypicalLevelFrame)->Unit(benchmark::kMillisecond);

void LevelFrameWithAThousandKeptStrokes(benchmark::State& state) {
  Game game(12);
  game.Play();
  LineFactory& factory = *game.Service<LineDemo>().lineFactory;
  // Strokes all over the field, clear of the resting ball (a ball among them is Box2D's cost,
  // the same with or without the engine).
  Random::Seed(5);
  Vector3 ball = game.Service<BallScript>().transform().Position();
  for (int made = 0; made < 1000;) {
    Vector2 a{Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f)};
    Vector2 b = a + Vector2{Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f)};
    if ((a - ball.XY()).Magnitude() < 4 || (b - ball.XY()).Magnitude() < 4) continue;
    factory.GetLine(a, b, 0.1f, Color::Black());
    ++made;
  }
  game.engine->Tick();
  for (auto _ : state) game.engine->Tick();
  state.SetLabel("each stroke casts every frame");
}
BENCHMARK(LevelFrameWithAThousandKeptStrokes)->Unit(benchmark::kMillisecond);

void LoadGameplaySceneWithALevel(benchmark::State& state) {
  Game game(12);
  SceneManager& scenes = game.engine->scenes();
  const int gameplay = scenes.IndexOf("GamePlay");
  for (auto _ : state) {
    // A restart: the scene replaced, then its first frame, which builds the level.
    scenes.LoadNow(gameplay);
    game.engine->Tick();
  }
}
BENCHMARK(LoadGameplaySceneWithALevel)->Unit(benchmark::kMillisecond);

void LoadOneLevelLayout(benchmark::State& state) {
  // What the first placing of a level reads, from nothing cached: its layout file and the
  // templates and sprites that it uses, on a database of its own every time.
  Game game(1);
  const int level = static_cast<int>(state.range(0));
  const std::string name = LevelData::Catalogue()->levelObj.at(level - 1).Name();
  const AssetDatabase::Folders folders = game.engine->assets().folders();
  for (auto _ : state) {
    AssetDatabase db(folders);
    RegisterEngineAssetKinds(db);
    if (!db.Get<Template>(name)) state.SkipWithError("the layout does not load");
  }
  state.SetLabel(name);
}
BENCHMARK(LoadOneLevelLayout)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// Returns an empty string when the file cannot be opened.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplayEverySolution(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    for (int level = 1; level <= 12; ++level) {
      auto started = std::chrono::steady_clock::now();
      Game game(level);
      char name[32];
      std::snprintf(name, sizeof name, "level-%02d.txt", level);
      std::string error;
      auto script = ParseScript(
          Read(std::filesystem::path(build::kContentDir) / "solutions" / name), name, "/", error);
      Automation automation(*game.engine, std::move(*script), MakeAutomationHooks(*game.engine));
      game.engine->SetObserver(&automation);
      const std::string won = linefall::Constance::LevelCompletedKey(level - 1);
      while (game.engine->clock().Now() < 20 && !game.engine->store().HasKey(won))
        game.engine->Tick();
      game.engine->SetObserver(nullptr);
      if (!game.engine->store().HasKey(won)) state.SkipWithError("a solution did not win");
      gameSeconds += game.engine->clock().Now();
      wallSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
  }
  state.counters["game_s_per_replay"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = gameSeconds / wallSeconds;
  state.SetLabel("12 levels, each played until its win");
}
BENCHMARK(ReplayEverySolution)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
