// Runs the built game as a separate process, as a person or an outside check would.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf::test {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs build/linefall with `args` (the data folder and --headless are the caller's to pass).
GameRun RunGame(const std::vector<std::string>& args);
// The same with another copy of the game (one installed with content of the test's own).
GameRun RunGameFrom(const std::filesystem::path& binary, const std::vector<std::string>& args);
// Starts build/linefall with `args`, its output discarded; the caller waits for it (waitpid).
// Returns the process id, or -1 when it could not be started.
pid_t StartGame(const std::vector<std::string>& args);
nlohmann::json ReadJson(const std::filesystem::path& file);

}  // namespace lf::test
