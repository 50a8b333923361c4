/*
 * Runs the game in a test engine and plays scripts against it by ticking that engine from the
 * calling thread. A game that does not start and a path that finds nothing both end in an
 * exception, while a failing script comes back as text.
 */
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/Game.h"
#include "platform/automation/Automation.h"

namespace lf::test {
GameSession::GameSession(std::optional<std::string> scene, TestEngineOptions options,
                         const Setup& setup)
    : test_(options) {
  linefall::RegisterGameTypes();
  if (setup) setup(engine());
  if (!linefall::StartGame(test_.engine(), scene)) {
    throw std::runtime_error("the game did not start");
  }
}

GameObject& GameSession::Object(const std::string& path) {
  GameObject* o = world().Find(path);
  if (!o) Missing(path);
  return *o;
}

void GameSession::Missing(const std::string& what) {
  throw std::runtime_error("nothing at '" + what + "'");
}

std::string GameSession::Play(const std::string& script) {
  // "at" times count from now.
  const double now = engine().clock().Now();
  std::istringstream in(script);
  std::string shifted, line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string when, time;
    words >> when >> time;
    if (when == "at") {
      std::ostringstream at;
      // Seventeen digits carry a double through text unchanged. With now at 12.5, "at 2 x" becomes
      // "at 14.5 x"; lines that don't begin with "at" pass as they are.
      at.precision(17);
      at << "at " << now + std::stod(time) << line.substr(line.find(time) + time.size());
      line = at.str();
    }
    shifted += line + "\n";
  }
  std::string error;
  auto parsed = ParseScript(shifted, "test script", std::filesystem::current_path(), error);
  if (!parsed) return error;
  Automation automation(engine(), std::move(*parsed), linefall::MakeAutomationHooks(engine()));
  engine().SetObserver(&automation);
  // The count bounds a script that neither finishes nor fails.
  for (int guard = 0; guard < 100000 && !automation.Finished() && !automation.Failure(); ++guard) {
    engine().Tick();
  }
  // The automation is a local, so the engine must let go of it before it is destroyed.
  engine().SetObserver(nullptr);
  return automation.Failure().value_or("");
}

}  // namespace lf::test
