/*
 * Turns the argument list into a CommandLine or a single error message, and supplies the usage
 * text and the fallback data folder. ParseCommandLine walks the arguments once, left to right; a
 * flag that takes a value pulls in the next argument and moves the loop index past it. Each value
 * is checked as it is read, while conflicts between flags are settled after the loop, so they are
 * found in whatever order the flags come. Optional fields that were not given stay empty, which
 * leaves their defaults to the caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <set>
#include <string_view>

#include "app/sandbox/SandboxTypes.h"
#include "game/gameplay/LevelData.h"

namespace linefall {
namespace {

// Seconds. A headless frame longer than a second skips physics steps, one shorter than a
// millisecond only slows the run (a physics step is 0.02 s); a run longer than a day of game time
// is not a test.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;
constexpr double kMaxRunTime = 86400.0;

// Succeeds only when the whole text is one number. "12" passes, "12px" stops at the "p" and fails
// the pointer test, and empty text or a number too large for T fails on the error code.
template <class T>
bool Parse(std::string_view s, T& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

// The text is built on the first call, since the level count is joined in, and later calls return
// the same string.
const std::string& Usage() {
  static const std::string text =
      std::string(
          "usage: linefall [options]\n"
          "  --headless            no window and no audio device; time advances by --dt per frame\n"
          "  --data-dir DIR        store, log, analytics, screenshots and settings (created if "
          "missing)\n"
          "  --settings FILE       settings file (default DIR/settings.json if present)\n"
          "  --script FILE         run an automation script\n"
          "  --screen WxH          screen size in pixels (headless 1080x1920, window 540x960)\n"
          "  --dt SECONDS          frame time of a headless run (default 1/60, 0.001 to 1)\n"
          "  --seed N              seed of every random draw\n"
          "  --until SECONDS       stop after this much game time\n"
          "  --scene NAME          start in scene NAME (the long-lived services are made first)\n"
          "  --level N             start playing level N (1 to ") +
      std::to_string(LevelData::TOTAL_LEVELS) +
      ")\n"
      "  --sandbox             start in the engine sandbox (short for --scene Sandbox)\n"
      "  --check-content       check every content file and list every error\n"
      "  --verbose             every log line on the terminal (default: warnings and errors;\n"
      "                        the log file keeps every line)\n"
      "  --help                this text\n";
  return text;
}

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
  CommandLine cl;
  // These views point into argv or at a literal, both of which outlive the set.
  std::set<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // A flag given twice is a mistake to point out, not a choice to make for the caller.
    if (!given.insert(flag == "-h" ? "--help" : flag).second) {
      // "-h" is recorded as "--help", so giving both spellings ends here too.
      error = std::string(flag) + " is given twice";
      return std::nullopt;
    }
    // Whatever follows the flag is taken, even text that starts with dashes: "--script --verbose"
    // makes "--verbose" the script path.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    // Sets the message and yields nullopt, so a branch can report and leave in one statement.
    auto bad = [&](std::string_view v) {
      error = "bad value '" + std::string(v) + "' for " + std::string(flag);
      return std::nullopt;
    };
    if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--sandbox") {
      cl.sandbox = true;
    } else if (flag == "--check-content") {
      cl.checkContent = true;
    } else if (flag == "--verbose") {
      cl.verbose = true;
    } else if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else if (flag == "--data-dir" || flag == "--settings" || flag == "--script") {
      auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) return bad(*v);
      (flag == "--data-dir"   ? cl.dataDir
       : flag == "--settings" ? cl.settings
                              : cl.script) = std::filesystem::path(*v);
    } else if (flag == "--screen") {
      auto v = value();
      if (!v) return std::nullopt;
      // Splits at the first "x": "1080x1920" gives 1080 and 1920, while "10x20x30" leaves "20x30"
      // as the height, which does not parse.
      auto x = v->find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !Parse(v->substr(0, x), w) ||
          !Parse(v->substr(x + 1), h) || w <= 0 || h <= 0) {
        return bad(*v);
      }
      cl.width = w;
      cl.height = h;
    } else if (flag == "--dt" || flag == "--until") {
      auto v = value();
      if (!v) return std::nullopt;
      double d = 0;
      // from_chars takes "nan" and "inf": only a finite time in range is a time.
      const double most = flag == "--dt" ? kMaxFrameTime : kMaxRunTime;
      const double least = flag == "--dt" ? kMinFrameTime : 0.0;
      // The range test is written as a negation because every comparison with NaN is false; "d <
      // least || d > most" would let NaN through. Zero passes for --until but not for --dt.
      if (!Parse(*v, d) || !(d >= least && d <= most)) return bad(*v);
      (flag == "--dt" ? cl.dt : cl.until) = d;
    } else if (flag == "--seed") {
      auto v = value();
      if (!v) return std::nullopt;
      // For an unsigned type from_chars takes no minus sign, so "-1" is a bad value and not a huge
      // seed.
      std::uint64_t s = 0;
      if (!Parse(*v, s)) return bad(*v);
      cl.seed = s;
    } else if (flag == "--scene") {
      auto v = value();
      if (!v) return std::nullopt;
      // The name is not checked here; StartGame refuses one that is not in the scene list.
      cl.scene = std::string(*v);
    } else if (flag == "--level") {
      auto v = value();
      if (!v) return std::nullopt;
      int n = 0;
      if (!Parse(*v, n) || n < 1 || n > LevelData::TOTAL_LEVELS) return bad(*v);
      cl.level = n;
    } else {
      error = "unknown option '" + std::string(flag) + "'";
      return std::nullopt;
    }
  }
  if (cl.scene && cl.level) {
    error = "--scene and --level cannot be used together";
    return std::nullopt;
  }
  if (cl.sandbox) {
    if (cl.scene || cl.level) {
      error = "--sandbox cannot be used with --scene or --level";
      return std::nullopt;
    }
    // Filled in only after both conflict checks, which would otherwise take it for a --scene given
    // by the caller.
    cl.scene = kSandboxScene;
  }
  return cl;
}

// A variable that is set but empty counts as unset and falls through to the next choice. The path
// is only worked out here; no folder is created.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "linefall";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "linefall";
  }
  return std::filesystem::current_path() / "linefall-data";
}

}  // namespace linefall
