/*
 * Parses the text of an automation script into a list of steps with absolute times that the
 * harness can run in order. Each line loses its comment, is split into words, has its time worked
 * out from the step before, and then has its arguments checked according to its verb. The first
 * bad line ends the parse with a message that names and quotes it, and no partial script is
 * returned. Checks that need the running game, such as whether a button exists, are left to the
 * harness.
 */
#include "platform/automation/Script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <version>

namespace lf {
namespace {

// Seconds of game time: a script longer than a day is no test.
constexpr double kMaxTime = 86400.0;
// Pixels and world units: far off any screen, yet safe to turn into a position.
constexpr double kMaxCoordinate = 1e6;
// The longest piece of a wrong line that a message repeats.
constexpr std::size_t kQuoted = 120;

// from_chars takes "nan" and "inf" too: only finite numbers are numbers here.
bool ToNumber(const std::string& s, double& out) {
#if defined(__cpp_lib_to_chars)
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // The number must take up the whole word, so "1.5x" is refused.
  return ec == std::errc() && ptr == end && std::isfinite(out);
#else
  // A C++ library without from_chars for doubles (the browser build's): strtod, held to
  // from_chars' grammar (no space or '+' before, no hexadecimal).
  const auto plain = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == 'e' ||
           c == 'E' || c == '+';
  };
  // The allowed characters leave out the letters of "nan", "inf" and "0x10". Testing for an empty
  // string first keeps s[0] valid.
  if (s.empty() || s[0] == '+' || !std::all_of(s.begin(), s.end(), plain)) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would look like a
  // failure.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
#endif
}

bool IsTime(const std::string& s, double& out) {
  return ToNumber(s, out) && out >= 0 && out <= kMaxTime;
}

bool ToInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // "3.0" is refused, as parsing stops at the point.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& name,
                                  const std::filesystem::path& baseDir, std::string& error) {
  Script script;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  double previous = 0;
  // Reads the current line and its number by reference, and returns nullopt so that callers can
  // report and leave in one statement.
  auto fail = [&](const std::string& why) {
    std::string quoted = raw.size() > kQuoted ? raw.substr(0, kQuoted) + "..." : raw;
    error = name + ":" + std::to_string(lineNo) + ": " + why + " (\"" + quoted + "\")";
    return std::nullopt;
  };

  while (std::getline(lines, raw)) {
    ++lineNo;
    // Files with Windows line endings leave a carriage return, which would otherwise end up in the
    // quoted text and in stored values.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Without a '#', find gives npos and the whole line is kept. A '#' starts a comment wherever
    // it stands, even inside a value.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Blank and comment lines are skipped after being counted, so reported line numbers match the
    // file.
    if (words.empty()) continue;

    if (words.size() < 3) return fail("expected \"at T STEP\" or \"after D STEP\"");
    double t = 0;
    if (!IsTime(words[1], t)) return fail("the time must be a number of seconds from 0 to 86400");
    ScriptStep step{};
    if (words[0] == "at") {
      step.time = t;
    } else if (words[0] == "after") {
      // "after" counts from the start of the step before, not from the end of its gesture: "at 2"
      // followed by "after 0.5" gives 2.5.
      step.time = previous + t;
    } else {
      return fail("a step starts with \"at\" or \"after\"");
    }
    // The slack absorbs rounding: 0.1 and then "after 0.2" add up to slightly more than 0.3, and
    // "at 0.3" must still be allowed next.
    if (step.time + 1e-9 < previous) return fail("times must not go backwards");
    // Each time is within the limit by itself, but sums may pass it: 86000 and then "after 500"
    // make 86500.
    if (step.time > kMaxTime) return fail("the run would last more than 86400 seconds");
    previous = step.time;
    step.line = lineNo;
    step.text = raw;

    const std::string& verb = words[2];
    std::vector<std::string> args(words.begin() + 3, words.end());
    // Takes between min and max numbers and fails if any argument is not one or is out of range.
    // Callers can then index the result up to min without checking again.
    auto numbers = [&](std::size_t min, std::size_t max, std::vector<double>& out) {
      if (args.size() < min || args.size() > max) return false;
      for (const auto& a : args) {
        double v = 0;
        if (!ToNumber(a, v) || std::abs(v) > kMaxCoordinate) return false;
        out.push_back(v);
      }
      return true;
    };
    std::vector<double> n;
    using K = ScriptStep::Kind;
    if (verb == "down" || verb == "move" || verb == "tap") {
      if (!numbers(2, 2, n)) return fail(verb + " takes X Y in pixels, within ±1000000");
      step.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Tap;
      step.x1 = n[0];
      step.y1 = n[1];
    } else if (verb == "up") {
      if (!args.empty()) return fail("up takes nothing");
      step.kind = K::Up;
    } else if (verb == "drag" || verb == "drag-world") {
      if (!numbers(4, 5, n)) return fail(verb + " takes X1 Y1 X2 Y2 [S], points within ±1000000");
      step.kind = verb == "drag" ? K::Drag : K::DragWorld;
      step.x1 = n[0];
      step.y1 = n[1];
      step.x2 = n[2];
      step.y2 = n[3];
      // The optional fifth number is the length in seconds; without it a drag takes 0.2 seconds.
      // It has only passed the coordinate limit so far, hence the two checks that follow.
      step.seconds = n.size() == 5 ? n[4] : 0.2;
      if (step.seconds < 0) return fail("a drag cannot last less than nothing");
      if (step.seconds > kMaxTime) return fail("a drag cannot last more than 86400 seconds");
    } else if (verb == "press" || verb == "press-name" || verb == "down-on") {
      const bool named = verb == "press-name";
      // A button name stands alone, while a handler may be followed by an index that picks one of
      // several buttons bound to it.
      if (args.empty() || args.size() > (named ? 1u : 2u)) {
        return fail(named ? "press-name takes NAME" : verb + " takes HANDLER [N]");
      }
      step.kind = named ? K::PressName : verb == "press" ? K::Press : K::DownOn;
      step.a = args[0];
      if (args.size() == 2 && (!ToInt(args[1], step.index) || step.index < 0)) {
        return fail("N must be a whole number from 0");
      }
      if (!named && step.a.find('.') == std::string::npos) {
        return fail("HANDLER is Component.Method");
      }
    } else if (verb == "key") {
      if (args.empty() || args[0] != "back" || args.size() > 2) return fail("key takes back [S]");
      step.kind = K::KeyBack;
      // A length of 0 is accepted, and the harness then holds the key for one frame.
      if (args.size() == 2 && !IsTime(args[1], step.seconds)) {
        return fail("S must be a number of seconds");
      }
    } else if (verb == "pause" || verb == "resume" || verb == "quit") {
      if (!args.empty()) return fail(verb + " takes nothing");
      step.kind = verb == "pause" ? K::Pause : verb == "resume" ? K::Resume : K::Quit;
    } else if (verb == "network") {
      if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        return fail("network takes on or off");
      }
      step.kind = K::Network;
      step.on = args[0] == "on";
    } else if (verb == "message") {
      if (args.size() != 2) return fail("message takes FROM ID");
      step.kind = K::Message;
      step.a = args[0];
      step.b = args[1];
    } else if (verb == "store-set") {
      if (args.size() < 2) return fail("store-set takes KEY VALUE");
      step.kind = K::StoreSet;
      step.a = args[0];
      // The value is the rest of the line, spaces included.
      std::size_t at = line.find(args[0], line.find(verb) + verb.size()) + args[0].size();
      // The search for the key began after the verb, so a key such as "set", which is also part of
      // "store-set", is found in the right place.
      std::string value = line.substr(at);
      // There were at least two arguments, so some text is left to find here. Spaces inside the
      // value stay; those around it go.
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t") + 1);
      step.b = value;
    } else if (verb == "screenshot" || verb == "dump") {
      if (args.size() != 1) return fail(verb + " takes FILE");
      step.kind = verb == "screenshot" ? K::Screenshot : K::Dump;
      std::filesystem::path f(args[0]);
      // Relative output paths start from the given base folder, not from the working directory.
      step.file = f.is_absolute() ? f : baseDir / f;
    } else {
      return fail("unknown step '" + verb + "'");
    }
    script.steps.push_back(std::move(step));
  }
  // Text with no steps gives an empty script, which is not an error.
  return script;
}

}  // namespace lf
