// What the services' tests share: questions about the log, and a frame loop that lets real time
// pass for work that finishes off the main thread (network answers, worker-thread
// continuations).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdk/PlatformServices.h"
#include "support/GameSession.h"
#include "support/PhoneDoubles.h"

namespace linefall::test {

inline std::size_t CountLines(const std::string& line) {
  const auto lines = lf::Log::Lines();
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

inline bool HasLine(const std::string& line) { return CountLines(line) > 0; }

inline std::vector<std::string> LinesStartingWith(const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : lf::Log::Lines()) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// The lines written since the log held `count` lines.
inline std::vector<std::string> LinesSince(std::size_t count) {
  const auto lines = lf::Log::Lines();
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
}

// Frames, a millisecond of wall-clock time apart, until `done` holds or `patience` has passed;
// whether it held. The patience only bounds a failing wait: nothing is measured by it.
inline bool RunUntil(lf::test::GameSession& game, const std::function<bool()>& done,
                     std::chrono::milliseconds patience = std::chrono::seconds(3)) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    game.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The phone's doubles a session runs with; online until told otherwise.
struct Phone {
  lf::test::PhoneConnectivity* connectivity = nullptr;
  lf::test::ShareSheet* sharing = nullptr;
};

// A session's setup that runs the game as on a phone, through doubles the engine keeps and
// `phone` points to: the one kind of platform where the no-connection pop-up blocks play.
inline lf::test::GameSession::Setup OnPhone(Phone& phone) {
  return [&phone](lf::Engine& engine) {
    auto connectivity = std::make_unique<lf::test::PhoneConnectivity>();
    phone.connectivity = connectivity.get();
    engine.services().connectivity = std::move(connectivity);
    auto sharing = std::make_unique<lf::test::ShareSheet>();
    phone.sharing = sharing.get();
    engine.services().sharing = std::move(sharing);
  };
}

}  // namespace linefall::test
