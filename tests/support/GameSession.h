// The whole game in a headless engine, for tests: the game's types registered and a run started as
// the command line would (the first scene, or a scene after the long-lived services). Scripts in
// the harness's language drive it like a player.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/core/GameRun.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace lf::test {

// The provider of T in this thread's engine (throws MissingService when there is none).
template <class T>
T& Service() {
  return Engine::Current().world().Require<T>();
}
// This thread's engine's run of the game.
inline linefall::GameRun& Run() { return linefall::GameRun::Of(Engine::Current().world()); }

class GameSession {
 public:
  // Runs once the engine exists, before the game starts: the long-lived services read their
  // providers and settings when they are made, so a test installs doubles and settings here.
  using Setup = std::function<void(Engine&)>;

  // `scene` empty: the first scene (the splash); else that scene after the services.
  explicit GameSession(std::optional<std::string> scene = std::nullopt,
                       TestEngineOptions options = {}, const Setup& setup = {});

  Engine& engine() { return test_.engine(); }
  World& world() { return test_.world(); }
  const std::filesystem::path& dataDir() const { return test_.dataDir(); }
  void Run(double seconds) { test_.Run(seconds); }
  void Frames(int count) { test_.Frames(count); }

  // The object at `path` (fails the test when there is none).
  GameObject& Object(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) Missing(path);
    return *c;
  }

  // Runs a script (times from now) to its end; returns the failure, or an empty string.
  std::string Play(const std::string& script);

 private:
  [[noreturn]] void Missing(const std::string& what);
  TestEngine test_;
};

}  // namespace lf::test
