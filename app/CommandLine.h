// The command line of the game and of its automation harness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace linefall {

struct CommandLine {
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> script;
  std::optional<int> width, height;
  std::optional<double> dt;
  std::optional<std::uint64_t> seed;
  std::optional<double> until;
  std::optional<std::string> scene;
  std::optional<int> level;  // as the player counts, from 1
  bool sandbox = false;      // --sandbox: `scene` is the sandbox scene
  bool checkContent = false;
  bool verbose = false;  // plain log lines on the terminal too
  bool help = false;
};

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error);
const std::string& Usage();

// $XDG_DATA_HOME/linefall, else ~/.local/share/linefall.
std::filesystem::path DefaultDataDir();

}  // namespace linefall
