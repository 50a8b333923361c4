// linefall_solver: searches for strokes that win a level, checks the shipped solutions against
// a finger's imprecision, proves and gates the level set, and writes the level report.
// `linefall_solver --help` says how.
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "tools/solver/Report.h"
#include "tools/solver/Solve.h"

namespace {

using namespace linefall::solver;

// Goes to standard output for --help and to standard error after most command line mistakes. The
// defaults quoted in it are written out again as fallbacks in main, so a change to one needs the
// other.
constexpr const char* kUsage = R"(usage:
  linefall_solver solve --level N [--strokes 1|2|3] [--stars] [--time S] [--seed N]
                        [--robust TRIES] [--from SCRIPT] [--out FILE] [--screen WxH]
      searches for strokes that win level N (taking every star with --stars) within S seconds
      (default 60); writes the solution as a harness script to FILE, else to standard output.
      --robust: go on until a solution wins at least 80 % of TRIES nudged replays.
      --from SCRIPT: start from a solution script (to find a robust one near it).
      --screen: search on a WxH screen (default 1080x1920); a find must still win on the
      tests' screens.
  linefall_solver check [--level N] [--tries N] [--seed N] [--fair SHARE]
                        [--known-unfair FILE,FILE...] [--script FILE [--stars]] [--screen WxH]
      replays every stored solution (of level N, else of every level with a layout) as stored
      and nudged TRIES times (default 20); fails when one does not win, wins less than SHARE
      (default 0.8) of its nudged replays (every star too, for a -stars solution), or a level
      is won with no stroke. Known-unfair solutions are reported but do not fail the check.
      --script: check that solution of level N instead (with --stars: for every star).
      --screen: replay on a WxH screen (default 1080x1920; nudges stay 5 px of 1080x1920).
  linefall_solver report [--out DIR] [--plays N] [--tries N] [--level N]
      proves every level afresh (see prove), measures the set (see gate) and writes
      DIR/levels.md, DIR/levels.json and DIR/contact-sheet.png (default DIR: level-report),
      with the rules of the gate that break.
  linefall_solver prove [--level N] [--plays N]
      the costly measures of level N (else of every level): the fewest strokes that win (a
      search of up to N plays a stroke, default 6000, for 1, then 2, then 3 strokes, for each
      solver seed 1, 2, 3, up to the stored win's strokes) and the plays each search needed,
      plain and for every star (with the stored every-star win's strokes); written to
      content/solutions/level-NN-proof.json with a hash of the level's layout and solutions.
  linefall_solver gate [--level N] [--tries N] [--enforce RULES] [--full [--plays N]]
                       [--out DIR]
      checks the level plan's rules on the stored solutions (replayed, nudged TRIES times per
      nudge seed and screen, default 100, played alone stroke by stroke on every level) and on
      the proof files (--full: proved afresh); prints one line per broken rule and level and
      fails when an enforced rule breaks. RULES: all (default), none, or a comma-separated list
      of proof, universal, regions, near-duplicate, free-stars, plain-stars, star-search,
      fairness, introduced, strokes, spearman, chapters. --out: also writes the report there.
common:
  --workers N   worker processes (default: every core, or LINEFALL_WORKERS)
)";

// The command line split up but not yet converted. `values` is keyed by the option with its dashes
// and holds the text as typed; Number and ScreenOf turn it into values later.
struct Args {
  std::string command;
  std::map<std::string, std::string> values;
  bool stars = false;
  bool full = false;
};

// Checks only that options exist and have their values, not that they suit the command: `solve
// --fair 0.9` and `prove --fair 0.9` both parse. On failure `error` says why and nothing is
// returned.
std::optional<Args> Parse(int argc, char** argv, std::string& error) {
  static const char* kValued[] = {"--level",  "--strokes", "--time",         "--seed",
                                  "--robust", "--out",     "--tries",        "--fair",
                                  "--plays",  "--workers", "--known-unfair", "--from",
                                  "--script", "--screen",  "--enforce"};
  Args args;
  if (argc < 2) {
    error = "no command";
    return std::nullopt;
  }
  args.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--stars" || flag == "--full") {
      (flag == "--stars" ? args.stars : args.full) = true;
      continue;
    }
    bool known = false;
    for (const char* v : kValued) known = known || flag == v;
    if (!known) {
      error = "unknown option " + flag;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like, so `--out --stars` names a file
    // "--stars". An option given twice keeps its last value.
    args.values[flag] = argv[++i];
  }
  return args;
}

// The option's number, `fallback` when absent; none (with `error`) when it is not a number in
// [low, high].
template <class T>
std::optional<T> Number(const Args& args, const std::string& flag, T fallback, T low, T high,
                        std::string& error) {
  auto it = args.values.find(flag);
  // The fallback is not held to the range. That lets --level fall back to 0, which a user cannot
  // type since the range starts at 1, so 0 means that no level was given.
  if (it == args.values.end()) return fallback;
  T value{};
  const std::string& text = it->second;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
  // parses as 12 but leaves the x and is refused. `error` is left alone on success, which lets the
  // caller convert many options and test it once.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    error = flag + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
            ", not '" + text + "'";
    return std::nullopt;
  }
  return value;
}

// The --screen option, the reference screen when absent; none (with `error`) when it is not
// WxH with both sides from 1 to 8192.
std::optional<Screen> ScreenOf(const Args& args, std::string& error) {
  auto it = args.values.find("--screen");
  if (it == args.values.end()) return Screen{};
  const std::string& text = it->second;
  const std::size_t x = text.find('x');
  Screen screen;
  // Converts the characters from `from` up to but not including `to`, and wants all of them used.
  // For "1080x1920" the x is at 4, so the sides are 0 to 4 and 5 to 9; "1080x" leaves the second
  // side empty, which from_chars refuses.
  auto side = [&](std::size_t from, std::size_t to, int& value) {
    auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, value);
    return ec == std::errc() && end == text.data() + to && value >= 1 && value <= 8192;
  };
  if (x == std::string::npos || !side(0, x, screen.width) ||
      !side(x + 1, text.size(), screen.height)) {
    error = "--screen wants WxH, each from 1 to 8192, not '" + text + "'";
    return std::nullopt;
  }
  return screen;
}

// Runs the search through the two-argument Solve and reports it. Progress and failures go to
// standard error, so that standard output holds nothing but the script and can be redirected.
// Returns the exit code: 1 when nothing is found or the file cannot be written.
int Solve(Lab& lab, const Args& args, SolveOptions o) {
  o.allStars = args.stars;
  Solution s = Solve(lab, o);
  if (!s.found) {
    std::cerr << "linefall_solver: no solution for level " << o.level << " in " << s.plays
              << " attempts (" << s.seconds << " s)"
              << (s.outcome.failure.empty() ? "" : ": " + s.outcome.failure) << '\n';
    return 1;
  }
  std::string comment = "Level " + std::to_string(o.level) + ": tap to start, then " +
                        std::to_string(s.attempt.strokes.size()) +
                        (s.attempt.strokes.size() == 1 ? " stroke." : " strokes.");
  const std::string script = ScriptOf(s.attempt, comment);
  std::cerr << "level " << o.level << ": found after " << s.plays << " attempts in " << s.seconds
            << " s";
  // Robustness is optional and a share from 0 to 1, so 0.85 prints as 85 %.
  if (s.robustness) std::cerr << ", wins " << *s.robustness * 100 << " % of nudged replays";
  std::cerr << '\n';
  if (auto out = args.values.find("--out"); out != args.values.end()) {
    std::ofstream file(out->second);
    file << script;
    // A file that could not be opened leaves the stream failed as well, so this one test after the
    // write catches that too.
    if (!file) {
      std::cerr << "linefall_solver: cannot write " << out->second << '\n';
      return 1;
    }
  } else {
    std::cout << script;
  }
  return 0;
}

// The stored solutions already known to fall short of the bar (--known-unfair a.txt,b.txt):
// reported, but not counted as faults, until their levels are mended.
std::set<std::string> KnownUnfair(const Args& args) {
  // Holds bare file names, because Check looks them up by the file name without its directory.
  // Names are not trimmed, while empty pieces are dropped: "a.txt,,b.txt" gives two.
  std::set<std::string> files;
  auto it = args.values.find("--known-unfair");
  if (it == args.values.end()) return files;
  std::stringstream list(it->second);
  for (std::string file; std::getline(list, file, ',');) {
    if (!file.empty()) files.insert(file);
  }
  return files;
}

// The stored solutions of the levels, or the one `script` given for a level (with every star
// when `stars`).
int Check(Lab& lab, const std::vector<int>& levels, int tries, std::uint64_t seed, double fair,
          const std::set<std::string>& knownUnfair, const std::optional<std::string>& script,
          bool stars, Screen screen) {
  // Counts faults over all levels instead of stopping at the first, so one run lists everything
  // that needs attention. A level can add several: one per failing solution and one for being won
  // with no stroke.
  int faults = 0;
  for (int level : levels) {
    // A given script makes a list of one, so both cases share the loop that follows.
    std::vector<StoredCheck> checks =
        script ? std::vector{CheckSolution(lab, level, *script, stars, tries, seed, screen)}
               : CheckStored(lab, level, tries, seed, screen);
    if (checks.empty()) {
      std::cout << "level " << level << ": no stored solution\n";
      ++faults;
    }
    for (const StoredCheck& c : checks) {
      std::cout << c.file.filename().string() << ": ";
      // These faults count even for a file on the known-unfair list, which excuses only a low
      // share of nudged wins. Past this test `robustness` is read without a check, so a solution
      // that wins must come with one.
      if (!c.error.empty() || !c.wins || (c.forStars && !c.allStars)) {
        std::cout << (!c.error.empty() ? c.error
                      : !c.wins        ? "does not win"
                                       : "does not take every star")
                  << '\n';
        ++faults;
        continue;
      }
      // With 20 tries and a bar of 0.8, 16 wins pass and 15 (0.75) do not.
      const bool ok = *c.robustness >= fair;
      const bool known = knownUnfair.count(c.file.filename().string()) > 0;
      std::cout << "wins " << *c.robustness * 100 << " % of " << tries << " nudged replays"
                << (c.forStars ? " with every star" : "")
                << (ok ? (known ? " -- fair now: take it off the known-unfair list" : "")
                       : (known ? " -- unfair (known)" : " -- unfair"))
                << '\n';
      // Reads as (ok or known) ? 0 : 1, so only an unfair solution missing from the list adds a
      // fault.
      faults += ok || known ? 0 : 1;
    }
    // Done once per level, whether or not its solutions passed; only the wins without a stroke are
    // used from this measure.
    const Difficulty none = MeasureDifficulty(lab, level, 0, seed);
    if (none.noStrokeWins > 0) {
      std::cout << "level " << level << ": won with no stroke\n";
      ++faults;
    }
  }
  std::cout << (faults ? std::to_string(faults) + " fault(s)" : std::string("all fair")) << '\n';
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Looked for before Parse, which would take --help for the command's name. It counts only as the
  // first argument.
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  std::string error;
  auto args = Parse(argc, argv, error);
  if (!args) {
    std::cerr << "linefall_solver: " << error << "\n" << kUsage;
    return 2;
  }
  // Every number is converted whatever the command, so a bad value fails even where the command
  // would not use it. When several are bad, the message of the last one converted is shown.
  const auto level = Number<int>(*args, "--level", 0, 1, 999, error);
  const auto strokes = Number<int>(*args, "--strokes", 1, 1, 3, error);
  const auto seconds = Number<double>(*args, "--time", 60, 0.1, 86400, error);
  const auto seed = Number<std::uint64_t>(*args, "--seed", 1, 0, UINT64_MAX, error);
  const auto robust = Number<int>(*args, "--robust", 0, 0, 10000, error);
  const auto tries = Number<int>(*args, "--tries", 20, 1, 100000, error);
  const auto plays = Number<int>(*args, "--plays", 6000, 1, 10000000, error);
  const auto fair = Number<double>(*args, "--fair", 0.8, 0, 1, error);
  const auto workers = Number<int>(*args, "--workers", Workers::DefaultCount(), 1, 1024, error);
  const auto screen = ScreenOf(*args, error);
  // From here on `error` is empty, so each of the optionals above holds a value and can be read
  // without a test.
  if (!error.empty()) {
    std::cerr << "linefall_solver: " << error << "\n" << kUsage;
    return 2;
  }
  const std::string& command = args->command;
  if (command != "solve" && command != "check" && command != "report" && command != "prove" &&
      command != "gate") {
    std::cerr << "linefall_solver: unknown command " << command << "\n" << kUsage;
    return 2;
  }
  // The other commands take a missing level to mean the whole set; a search needs a single one.
  if (command == "solve" && *level == 0) {
    std::cerr << "linefall_solver: solve needs --level\n";
    return 2;
  }
  Lab lab(*workers);
  if (command == "solve") {
    SolveOptions o;
    o.level = *level;
    o.strokes = *strokes;
    o.seconds = *seconds;
    o.seed = *seed;
    o.robustTries = *robust;
    o.fair = *fair;
    o.screen = *screen;
    if (auto from = args->values.find("--from"); from != args->values.end()) {
      std::ifstream in(from->second);
      std::stringstream text;
      text << in.rdbuf();
      // `in` tells whether the file opened; `error` is filled by AttemptOf when the script holds
      // more than a tap and drags. The message below picks between the two.
      auto start = in ? AttemptOf(text.str(), *level, error) : std::nullopt;
      if (!start) {
        std::cerr << "linefall_solver: cannot start from " << from->second << ": "
                  << (in ? error : "cannot read it") << '\n';
        return 2;
      }
      // AttemptOf is given only the script and the level, so the screen asked for has to be set
      // here for the start to match the search.
      start->width = o.screen.width;
      start->height = o.screen.height;
      o.from.push_back(*start);
    }
    return Solve(lab, *args, o);
  }
  // A level named by the user is taken as it is, without asking whether it has a layout.
  std::vector<int> levels = *level ? std::vector<int>{*level} : LevelsWithLayouts(lab);
  if (command == "check") {
    std::optional<std::string> script;
    if (auto it = args->values.find("--script"); it != args->values.end()) script = it->second;
    // A script belongs to one level; without this test it would be replayed on every level of the
    // list.
    if (script && !*level) {
      std::cerr << "linefall_solver: check --script needs --level\n";
      return 2;
    }
    return Check(lab, levels, *tries, *seed, *fair, KnownUnfair(*args), script, args->stars,
                 *screen);
  }
  if (command == "prove") {
    // Each proof is written before the next level is begun, so a run that stops midway keeps the
    // proofs already made.
    for (int l : levels) {
      std::cerr << "proving level " << l << ":" << std::flush;
      const Proof proof = ProveLevel(lab, l, *plays, std::cerr);
      if (!WriteProof(proof)) {
        std::cerr << "\nlinefall_solver: cannot write " << ProofPath(l).string() << '\n';
        return 1;
      }
      std::cerr << " -> " << ProofPath(l).filename().string() << '\n';
    }
    return 0;
  }
  // Only report and gate get this far. They share the measuring and differ in whether proofs are
  // made afresh, whether files are written and what the exit code says.
  ReportOptions r;
  r.out = args->values.count("--out") ? args->values.at("--out") : "level-report";
  r.plays = *plays;
  // `tries` already holds check's default of 20 when the option is absent, so its presence is
  // tested to give these commands 100 instead.
  r.measures.tries = args->values.count("--tries") ? *tries : 100;
  if (*level) r.levels = levels;
  // A report always proves afresh; a gate does so only with --full, since the search for proofs is
  // the costly part.
  r.prove = command == "report" || args->full;
  // Stays empty for a report, which returns before the rules are counted.
  std::set<std::string> enforced;
  if (command == "gate") {
    const std::string value =
        args->values.count("--enforce") ? args->values.at("--enforce") : std::string("all");
    auto rules = EnforcedRules(value, error);
    if (!rules) {
      std::cerr << "linefall_solver: --enforce: " << error << '\n';
      return 2;
    }
    enforced = *rules;
  }
  const SetReport report = MeasureLevels(lab, r, std::cerr);
  if (!report.error.empty()) {
    std::cerr << "linefall_solver: " << report.error << '\n';
    return 1;
  }
  // `r.out` has a default even for a gate, so the option itself is tested: a gate without --out
  // writes no files.
  if (command == "report" || args->values.count("--out")) {
    if (!WriteReport(lab, report, r)) {
      std::cerr << "linefall_solver: the report in " << r.out.string() << " is incomplete\n";
      return 1;
    }
    std::cerr << "report: " << (r.out / "levels.md").string() << ", "
              << (r.out / "levels.json").string() << " and "
              << (r.out / "contact-sheet.png").string() << '\n';
    // A report succeeds once it is written, even when it lists broken rules. A gate with --out
    // goes on to its verdict.
    if (command == "report") return 0;
  }
  int failing = 0;
  // Prints every broken rule but counts only the enforced ones towards failure. With five broken
  // and two of them enforced, all five lines appear, three marked as not enforced, and the exit
  // code is 1.
  for (const Broken& b : report.broken) {
    const bool counts = enforced.count(b.rule) > 0;
    failing += counts ? 1 : 0;
    std::cout << "gate: " << b.rule << ": " << b.line << (counts ? "" : " (not enforced)") << '\n';
  }
  // The seconds are cut, not rounded: 59.9 prints as 59.
  std::cout << "gate: " << report.levels.size() << " level(s) in "
            << static_cast<int>(report.seconds) << " s: " << report.broken.size()
            << " broken rule(s), " << failing << " enforced\n";
  // 1 means that the gate ran and failed; 2 is kept for a command line that could not be used.
  return failing ? 1 : 0;
}
