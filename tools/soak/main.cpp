// linefall_soak: plays every stored solution again and again in one process, through home, the
// shop, the level selection, the pause panel and a restart, and prints after each round what the
// process holds. `linefall_soak --help` says how.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/desktop/StopSignals.h"
#include "tools/soak/Soak.h"

namespace {

constexpr const char* kUsage = R"(usage: linefall_soak [--rounds N] [--data-dir DIR] [--screen WxH]
                     [--seed N] [--rss-slack KB]
  plays every stored solution N times (default 20) in one headless game, and prints after each
  round its RSS, open files, threads and the size of every in-memory record and queue.
  Fails (exit 1) when a solution does not win, the open files change, RSS rises more than KB
  (default 1024) above its level after round 1, or a record or queue grows past its bound.
  DIR is emptied first (default: a folder under the temporary folder, removed at the end).
  SIGTERM or SIGINT stop it within a second (exit 128 + the signal's number).
)";

// Takes the text only if it is a number from end to end: "20x" fails because `end` stops at the x.
// Empty text, a leading space or plus sign, a value too large for T and a minus sign for an
// unsigned T fail as well.
template <class T>
bool Number(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  linefall::soak::Options options;
  // The process id keeps two soaks running at once out of each other's folder, which Run empties
  // before it starts.
  options.dataDir = std::filesystem::temp_directory_path() /
                    ("linefall-soak-" + std::to_string(static_cast<long>(getpid())));
  bool ownDir = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Tested before the option's name is looked up, so an unknown last argument that starts with
    // "--" is also told that it needs a value. --help has to come earlier because it takes none.
    if (i + 1 >= argc) {
      std::cerr << "linefall_soak: " << flag
                << (flag.starts_with("--") ? " needs a value\n" : "?\n") << kUsage;
      return 1;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (flag == "--rounds") {
      ok = Number(value, options.rounds) && options.rounds > 0;
    } else if (flag == "--data-dir") {
      options.dataDir = value;
      // A folder the caller named is still emptied by Run, but it is left in place afterwards, so
      // its saves can be looked at.
      ownDir = false;
    } else if (flag == "--seed") {
      ok = Number(value, options.seed);
    } else if (flag == "--rss-slack") {
      ok = Number(value, options.rssSlackKb) && options.rssSlackKb >= 0;
    } else if (flag == "--screen") {
      // "1080x1920" splits at the first x into 1080 and 1920; in "1080x1920x2" the second part is
      // "1920x2", which Number refuses.
      const auto x = value.find('x');
      ok = x != std::string_view::npos && Number(value.substr(0, x), options.width) &&
           Number(value.substr(x + 1), options.height) && options.width > 0 && options.height > 0 &&
           options.width <= 8192 && options.height <= 8192;
    } else {
      std::cerr << "linefall_soak: unknown option " << flag << '\n' << kUsage;
      return 1;
    }
    if (!ok) {
      std::cerr << "linefall_soak: " << flag << ": not a valid value: " << value << '\n';
      return 1;
    }
  }
  // Comes before Run, whose driver looks for a stop request ahead of each frame.
  linefall::CatchStopSignals();
  const int status = linefall::soak::Run(options, std::cout, std::cerr);
  std::error_code ec;
  // Run has returned, so its engine is already destroyed when the folder goes. A failed removal
  // lands in `ec` and leaves the exit status as the run set it.
  if (ownDir) std::filesystem::remove_all(options.dataDir, ec);
  return status;
}
