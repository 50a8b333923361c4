// Helpers for the interface tests: a component whose methods buttons bind to, the fixture scene
// with its canvases, and a finger that presses, drags and lets go through Input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/Registry.h"
#include "platform/log/Log.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "support/TestEngine.h"

namespace lf::test {

// Notes every bound method that runs, by name.
class UiProbe final : public Behaviour {
  LF_COMPONENT(UiProbe)

 public:
  static inline std::vector<std::string> calls;

  void Play() { calls.push_back("Play"); }
  void Shop() { calls.push_back("Shop"); }
  void Close() { calls.push_back("Close"); }
  void Ok() { calls.push_back("Ok"); }

  static void Register() {
    Registry& r = Registry::Instance();
    r.Component<UiProbe>();
    r.Method<UiProbe>("Play", &UiProbe::Play);
    r.Method<UiProbe>("Shop", &UiProbe::Shop);
    r.Method<UiProbe>("Close", &UiProbe::Close);
    r.Method<UiProbe>("Ok", &UiProbe::Ok);
  }
};

struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{};
};

inline RectTransform& MakeRect(World& world, const std::string& name, Transform& parent,
                               const RectLayout& s) {
  auto& rt = static_cast<RectTransform&>(
      world.CreateObject(name, &parent, std::make_unique<RectTransform>()).transform());
  rt.AnchorMin(s.anchorMin);
  rt.AnchorMax(s.anchorMax);
  rt.Pivot(s.pivot);
  rt.AnchoredPosition(s.position);
  rt.SizeDelta(s.size);
  return rt;
}

inline RectTransform& MakeCanvas(World& world, const std::string& name = "Canvas") {
  GameObject& o = world.CreateObject(name, nullptr, std::make_unique<RectTransform>());
  o.AddComponent<Canvas>();
  return static_cast<RectTransform&>(o.transform());
}

// The screen point of a canvas point on a 1080x1920 screen (canvas y up from the centre).
inline Vector2 Screen(float x, float y) { return {540 + x, 960 - y}; }

class Finger {
 public:
  explicit Finger(TestEngine& engine) : engine_(engine) {}

  void Down(Vector2 p) { Queue(Input::PointerAction::Down, p); }
  void Move(Vector2 p) { Queue(Input::PointerAction::Move, p); }
  void Up(Vector2 p) { Queue(Input::PointerAction::Up, p); }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
  // Down, `frames` moves along the line (one a frame), then up at the end.
  void Drag(Vector2 from, Vector2 to, int frames, bool release = true) {
    Down(from);
    for (int i = 1; i <= frames; ++i)
      Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    if (release) Up(to);
  }

 private:
  // Each action in a frame of its own, as a finger's would come.
  void Queue(Input::PointerAction action, Vector2 p) {
    engine_.engine().input().QueuePointer(action, p);
    engine_.Frames(1);
  }
  TestEngine& engine_;
};

// An engine on the fixture scene with its canvases.
class UiSceneTest : public ::testing::Test {
 protected:
  UiSceneTest() {
    UiProbe::Register();
    UiProbe::calls.clear();
    const bool started = engine.engine().Start("Menu");
    EXPECT_TRUE(started) << ::testing::PrintToString(Log::Lines());
    engine.Frames(1);
  }

  GameObject& Find(const std::string& path) {
    GameObject* o = engine.world().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Ui& ui() { return engine.engine().ui(); }

  TestEngine engine{{.fixture = "ui"}};
  Finger finger{engine};
};

}  // namespace lf::test
