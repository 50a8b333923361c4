// The soak: every stored solution played round after round in one process, through the same
// buttons a player presses, with what the process holds measured after each round.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace linefall::soak {

struct Options {
  int rounds = 20;
  std::filesystem::path dataDir;
  int width = 1080;
  int height = 1920;
  std::uint64_t seed = 1;
  // How far RSS may rise above its level after the first round.
  long rssSlackKb = 1024;
};

// What the process holds after a round.
struct Sample {
  int round = 0;
  int plays = 0;
  int wins = 0;
  std::vector<std::string> lost;  // the stored solutions that did not win
  std::uint64_t frames = 0;
  double seconds = 0;  // wall clock
  long rssKb = 0;
  int openFiles = 0;
  int threads = 0;
  // Every in-memory record and queue: kept entries, and entries let go to bound them.
  std::size_t logLines = 0, logDropped = 0;
  std::size_t analytics = 0, analyticsDropped = 0;
  std::size_t sounds = 0, soundsDropped = 0;
  std::size_t openedUrls = 0;
  std::size_t posted = 0;    // calls waiting for the main thread
  std::size_t routines = 0;  // routines and delayed calls
  std::size_t tweens = 0;
  std::size_t objects = 0;
};

std::string Describe(const Sample& s, const Sample& first);

// Why the samples break the soak's promises (files flat, RSS within the slack after the first
// round, every record within its bound, every play won); empty when they hold.
std::vector<std::string> Verdict(const std::vector<Sample>& samples, const Options& options);

// Plays the rounds, printing one line per round to `out`; the exit status of the tool.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace linefall::soak
