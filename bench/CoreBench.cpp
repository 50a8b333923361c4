// Engine core costs: a frame's overhead, tweens, copying templates and loading scenes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "bench/BenchEngine.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"

namespace {

using namespace lf;

// Overrides no frame callback, so the frame benchmark measures the engine's own cost per
// component. The field names are the keys that the scene JSON below uses.
class Idle final : public Behaviour {
  LF_COMPONENT(Idle)

 public:
  int value = 0;
  Ref<GameObject> other;
  void Fields(FieldVisitor& v) override {
    v("value", value);
    v("other", other);
  }
};

// A tree of `count` objects, each with two Idle components, every other one referring to its
// parent; made in a prototype so it copies like content.
GameObject& BuildTree(Prototype& p, int count) {
  GameObject& root = p.Create("Root", nullptr);
  std::vector<GameObject*> all = {&root};
  for (int i = 1; i < count; ++i) {
    // Gives each object up to four children: i = 1 to 4 go under object 0, 5 to 8 under object 1.
    // A parent is thus in the list before its children.
    GameObject& parent = *all[(i - 1) / 4];
    GameObject& o = p.Create("Object" + std::to_string(i), &parent.transform());
    auto& a = o.AddComponent<Idle>();
    o.AddComponent<Idle>().value = i;
    if (i % 2) a.other = &parent;
    all.push_back(&o);
  }
  return root;
}

void FrameOfIdleObjects(benchmark::State& state) {
  linefall::bench::BenchEngine b("core");
  World& w = b.engine->world();
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = w.CreateObject("O" + std::to_string(i));
    o.AddComponent<Idle>();
    o.AddComponent<Idle>();
    o.AddComponent<Idle>();
  }
  // Keeps the new objects' first frame out of the measurement.
  b.engine->Tick();
  for (auto _ : state) b.engine->Tick();
  state.SetLabel("1,000 objects x 3 components, headless, nothing drawn");
}
BENCHMARK(FrameOfIdleObjects)->Unit(benchmark::kMillisecond);

void TenThousandTweens(benchmark::State& state) {
  linefall::bench::BenchEngine b("core");
  World& w = b.engine->world();
  for (int i = 0; i < 10000; ++i) {
    Transform& t = w.CreateObject("T").transform();
    // At 1/60 s a step, 1e6 s lasts 60 million steps, so the tweens keep running and no iteration
    // gets cheaper because some have ended.
    Tween::Scale(t, {2, 2, 2}, 1e6f);
  }
  TweenSystem& tweens = b.engine->tweens();
  std::uint64_t frame = 1000;
  // Calls Update directly, which leaves the rest of the frame out; the frame number rises with
  // each call, starting at 1001.
  for (auto _ : state) tweens.Update(1.0 / 60, ++frame);
  state.SetLabel("tween step only");
}
BENCHMARK(TenThousandTweens)->Unit(benchmark::kMillisecond);

void CopyTemplateOf200Objects(benchmark::State& state) {
  linefall::bench::BenchEngine b("core");
  Prototype p;
  GameObject& root = BuildTree(p, 200);
  World& w = b.engine->world();
  for (auto _ : state) {
    GameObject& copy = w.Instantiate(root);
    state.PauseTiming();
    // Removed off the clock, and within the same iteration, or the world would grow by 200 objects
    // each time.
    w.Destroy(copy);
    w.EndOfFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(CopyTemplateOf200Objects)->Unit(benchmark::kMillisecond);

void LoadCachedSceneOf500Objects(benchmark::State& state) {
  // A content folder of one scene of 500 objects in nested groups, each with two components.
  auto content = std::filesystem::temp_directory_path() /
                 ("linefall-bench-content-" + std::to_string(getpid()));
  std::filesystem::create_directories(content / "scenes");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine reads it.
  std::ofstream(content / "project.json") << R"({"scenes": ["Big"]})";
  nlohmann::json groups = nlohmann::json::array();
  // 50 groups, each with 9 items, make 50 x 10 = 500 objects.
  for (int g = 0; g < 50; ++g) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) {
      children.push_back(
          {{"name", "Item" + std::to_string(i)},
           {"pos", {i, g}},
           {"components",
            {{{"type", "Idle"}, {"value", i}, {"other", "@Group" + std::to_string(g)}},
             {{"type", "Idle"}}}}});
    }
    groups.push_back({{"name", "Group" + std::to_string(g)},
                      {"components", {{{"type", "Idle"}}}},
                      {"children", children}});
  }
  std::ofstream(content / "scenes" / "Big.json") << nlohmann::json{{"objects", groups}}.dump();
  // The scene file names the type "Idle", so it has to be registered before Start loads the scene.
  Registry::Instance().Component<Idle>();

  linefall::bench::BenchEngine b("core", content);
  b.engine->Start("Big");  // the first load reads and parses the file
  // Index 0 is Big, the one scene that project.json lists.
  for (auto _ : state) b.engine->scenes().LoadNow(0);
  state.SetLabel("500 objects; replacing the previous copy included");
  // BenchEngine deletes its own data folder but not the content folder passed to it.
  std::filesystem::remove_all(content);
}
BENCHMARK(LoadCachedSceneOf500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
