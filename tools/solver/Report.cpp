/*
 * Replays stored solution scripts and turns the measurements of a set of levels into a report
 * folder. MeasureLevels comes first: it fills a SetReport with proofs, then figures, then the
 * gate's broken rules, and each step needs the one before. WriteReport takes that result and
 * writes the Markdown, the JSON, the found solutions, the first frames and, through ContactSheet,
 * one picture of them all. Stored solutions have their own entry, CheckStored, which passes each
 * file of a level to CheckSolution to be parsed, played and nudged through the Lab. Levels count
 * from 1 here, catalogue entries from 0.
 */
#include "tools/solver/Report.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/app/BuildInfo.h"
#include "tools/solver/Solve.h"

namespace linefall::solver {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, which is why ReadSolution
// tests the path before it calls this.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Percent(double share) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(share > 0 && share < 0.1 ? 1 : 0) << share * 100 << " %";
  return out.str();
}

// Default stream formatting drops trailing zeros, so 3.0 prints as "3" and 2.5 as "2.5";
// std::to_string would print six decimals.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Seconds(double s) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << s << " s";
  return out.str();
}

}  // namespace

// The result is in ascending order, and MeasureLevels relies on that when it compares a requested
// list with this one.
std::vector<int> LevelsWithLayouts(Lab& lab) {
  std::vector<int> levels;
  const std::vector<bool> layouts = lab.CatalogueLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    // Entry 0 of the catalogue is level 1.
    if (layouts[i]) levels.push_back(static_cast<int>(i) + 1);
  }
  return levels;
}

// The plain solution comes before the -stars one, and a file that does not exist is left out, so
// the list may be empty.
std::vector<fs::path> StoredSolutions(int level) {
  std::vector<fs::path> files;
  for (const char* suffix : {"", "-stars"}) {
    char name[32];
    // Two digits at least: level 7 gives level-07.txt and level-07-stars.txt, level 112 gives
    // level-112.txt. The longest int with the longer suffix still fits the 32 bytes.
    std::snprintf(name, sizeof name, "level-%02d%s.txt", level, suffix);
    fs::path file = fs::path(lf::build::kContentDir) / "solutions" / name;
    if (fs::exists(file)) files.push_back(file);
  }
  return files;
}

std::optional<Attempt> ReadSolution(const fs::path& file, int level, std::string& error) {
  std::error_code ec;
  // The overload with an error code reports a missing or unreachable path as false instead of
  // throwing.
  if (!fs::is_regular_file(file, ec)) {
    error = file.filename().string() + ": cannot read it";
    return std::nullopt;
  }
  return AttemptOf(Read(file), level, error);
}

// An unreadable script returns early with `error` set and `robustness` empty. That differs from a
// robustness of 0, which means that no nudged replay won or that `tries` was not positive.
StoredCheck CheckSolution(Lab& lab, int level, const fs::path& file, bool forStars, int tries,
                          std::uint64_t seed, Screen screen) {
  StoredCheck c;
  c.file = file;
  c.forStars = forStars;
  std::string error;
  auto attempt = ReadSolution(file, level, error);
  if (!attempt) {
    c.error = error;
    return c;
  }
  // A script holds no screen size, so the caller's is set here; the plain replay and the nudged
  // ones both start from this attempt.
  attempt->width = screen.width;
  attempt->height = screen.height;
  const Outcome o = lab.PlayOne(*attempt);
  c.wins = o.won;
  // On a level without stars a win counts as all stars, since 0 equals 0.
  c.allStars = o.won && o.stars == o.starTotal;
  // A play that failed to run leaves its reason here, and the nudged replays are still made.
  c.error = o.failure;
  c.robustness = Robustness(lab, *attempt, tries, seed, forStars);
  return c;
}

std::vector<StoredCheck> CheckStored(Lab& lab, int level, int tries, std::uint64_t seed,
                                     Screen screen) {
  std::vector<StoredCheck> checks;
  for (const fs::path& file : StoredSolutions(level)) {
    // A -stars solution is there for the stars: its nudged replays must take them all.
    const bool forStars = file.stem().string().ends_with("-stars");
    checks.push_back(CheckSolution(lab, level, file, forStars, tries, seed, screen));
  }
  return checks;
}

// When the proofs cannot be read the result comes back early, without figures, broken rules or a
// time, so callers have to look at `error` before they use it.
SetReport MeasureLevels(Lab& lab, const ReportOptions& options, std::ostream& progress) {
  const auto started = std::chrono::steady_clock::now();
  SetReport r;
  const std::vector<int> all = LevelsWithLayouts(lab);
  r.levels = options.levels.empty() ? all : options.levels;
  // The comparison includes order: asking for every level in another order, or with one repeated,
  // does not count as the whole set.
  r.wholeSet = r.levels == all;
  if (options.prove) {
    for (int level : r.levels) {
      // Flushed because the proof of a level may run for long and the line would otherwise stay in
      // the buffer.
      progress << "proving level " << level << ":" << std::flush;
      r.proof[level] = ProveLevel(lab, level, options.plays, progress);
      progress << '\n';
    }
  } else if (auto proof = ReadProofs(r.levels, r.error)) {
    r.proof = std::move(*proof);
  } else {
    return r;
  }
  // Gets the proofs as well as the levels, so it has to follow both branches above; the gate then
  // judges the figures it returns.
  r.figures = MeasureSet(lab, r.levels, all, options.measures, r.proof, progress);
  r.broken = CheckGate(r.figures, r.proof, r.levels, r.wholeSet);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

// `options` should be the ones MeasureLevels ran with: the text quotes their play budget, number
// of tries and proof mode, while the figures come from `r`.
bool WriteReport(Lab& lab, const SetReport& r, const ReportOptions& options) {
  std::error_code ec;
  // The workers write the first frames: a relative folder would be theirs to resolve.
  const fs::path out = fs::absolute(options.out, ec);
  // An error here is not reported at once; without the folder, the report files below fail to open
  // and the result is false.
  fs::create_directories(out / "solutions", ec);
  fs::create_directories(out / "first-frames", ec);
  const Ranking ranking = SetDifficulty(r.proof, r.levels);

  std::ostringstream table;
  table << "| Level | Objects | Start → target | Fewest strokes | Plays to find (plain / every "
           "star, ratio) | Difficulty rank | No-stroke stars | Plain-win stars | Foreign strokes "
           "that win it | Won by the solutions of | Introduces (winning plays touching it) | "
           "Least fair stored solution (share, 95 % lower bound) |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  // A level whose proof has `fewest` 0, none found within three strokes, counts in both
  // `twoOrMore` and `three`. Levels with 1, 2, 3 and 0 give 3 and 2.
  int freeStars = 0, twoOrMore = 0, three = 0;
  for (const LevelFigures& f : r.figures.levels) {
    std::string kinds;
    for (const std::string& k : f.kinds) kinds += (kinds.empty() ? "" : ", ") + k;
    // The dashes stay when the level has no proof.
    std::string fewest = "–", plays = "–", rank = "–";
    if (auto p = r.proof.find(f.level); p != r.proof.end()) {
      const Proof& x = p->second;
      fewest = x.fewest ? std::to_string(x.fewest) : "none within 3";
      std::ostringstream line;
      // The ratio is the plays for every star over the plain plays: 40 and 120 give 3. Without
      // plain plays it is written as 0, which avoids a division by zero.
      line << x.PlainPlays() << " / " << x.StarPlays() << ", " << std::fixed << std::setprecision(1)
           << (x.PlainPlays() > 0 ? x.StarPlays() / x.PlainPlays() : 0);
      plays = line.str();
      rank = Number(ranking.rank.count(f.level) ? ranking.rank.at(f.level) : 0);
      twoOrMore += x.fewest != 1 ? 1 : 0;
      three += x.fewest == 0 || x.fewest >= 3 ? 1 : 0;
      char name[48];
      for (std::size_t i = 0; i < x.found.size(); ++i) {
        // Finds are numbered from 1, so the first of level 7 is level-07-find-1.txt.
        std::snprintf(name, sizeof name, "level-%02d-find-%zu.txt", f.level, i + 1);
        std::ofstream(out / "solutions" / name)
            << ScriptOf(x.found[i], "Found by linefall_solver.");
      }
    }
    freeStars += f.freeStars;
    // Points into the report's own fairness list, which stays unchanged while the row is built. On
    // equal shares the first entry is kept.
    const Fairness* worst = nullptr;
    for (const Fairness& x : f.fairness) {
      if (!worst || x.share() < worst->share()) worst = &x;
    }
    std::string fair = worst ? worst->file + " at " + std::to_string(worst->screen.width) + "x" +
                                   std::to_string(worst->screen.height) + ": " +
                                   Percent(worst->share()) + ", " + Percent(worst->lower())
                             : "none stored";
    // Replay faults are added even when the cell says that none is stored.
    for (const std::string& fault : f.replayFaults) fair += "; " + fault;
    std::string by;
    for (int level : f.wonByStoredOf) by += (by.empty() ? "" : ", ") + std::to_string(level);
    // The cells have to follow the order of the twelve headings above; a new column needs a
    // heading, a separator and a cell here.
    table << "| " << f.level << " | " << (kinds.empty() ? "–" : kinds) << " | "
          << RegionName(f.startRegion) << " → " << RegionName(f.targetRegion) << " | " << fewest
          << " | " << plays << " | " << rank << " | " << f.freeStars << " | "
          << (f.plainStars ? std::to_string(*f.plainStars) : "–") << " | " << f.foreignStrokeWins
          << " | " << (by.empty() ? "–" : by) << " | "
          << (f.introduces ? *f.introduces + " (" + Percent(f.TouchShare(*f.introduces)) + ")"
                           : "–")
          << " | " << fair << " |\n";
  }

  // Sorting pointers leaves the pool as it is and copies no strokes.
  std::vector<const PoolStroke*> widest;
  for (const PoolStroke& s : r.figures.pool) widest.push_back(&s);
  // Stable, so that strokes with equally many wins keep their pool order and the report does not
  // change between runs on the same figures.
  std::stable_sort(widest.begin(), widest.end(), [](const PoolStroke* a, const PoolStroke* b) {
    return a->wins.size() > b->wins.size();
  });
  std::ostringstream strokes;
  // At most ten are listed. As the list is sorted, the first stroke without a win ends it: no
  // later one has any.
  for (std::size_t i = 0; i < widest.size() && i < 10 && !widest[i]->wins.empty(); ++i) {
    std::string list;
    for (int level : widest[i]->wins) list += (list.empty() ? "" : ", ") + std::to_string(level);
    strokes << "- a stroke of level " << widest[i]->level << " (" << widest[i]->source << ") wins "
            << widest[i]->wins.size() << " other levels: " << list << "\n";
  }
  std::ostringstream pairs;
  for (const auto& [pair, list] : r.figures.regionPairs) {
    pairs << "- " << RegionName(pair.first) << " → " << RegionName(pair.second) << ": "
          << list.size() << " level(s)\n";
  }
  std::ostringstream medians;
  // tellp() is 0 until the first median is written, so commas stand only between values.
  for (double m : ranking.chapterMedians) medians << (medians.tellp() ? ", " : "") << m;
  std::ostringstream gate;
  for (const Broken& b : r.broken) gate << "- " << b.rule << ": " << b.line << "\n";

  int starTotal = 0;
  for (const LevelFigures& f : r.figures.levels) starTotal += f.fairness.empty() ? 0 : 3;
  std::ofstream md(out / "levels.md");
  // The tables and lists were built in streams of their own, so the fixed two-decimal format set
  // midway for the correlation does not reach their numbers.
  md << "# Level report\n\n"
     << "Measured in " << Seconds(r.seconds) << " on " << lab.Count() << " worker processes. "
     << (options.prove ? "Searches: up to " + std::to_string(options.plays) +
                             " plays for each stroke count (1, 2, 3) and each solver seed (1, 2, "
                             "3); plays to find is their median, the budget when none found."
                       : std::string("Searches: read from the proof files."))
     << " Nudged replays: " << options.measures.tries
     << " for each nudge seed (1, 2, 3), spread over the game seeds 1, 2, 3, on each screen; end "
        "points up to 5 px at 1080x1920, start up to a frame; fair at 85 % (every star 80 %).\n\n"
     << "## The set\n\n"
     << "- levels needing two or more strokes: " << twoOrMore << "; needing three: " << three
     << "\n- Spearman's rank correlation of level number with difficulty: " << std::fixed
     << std::setprecision(2) << ranking.spearman
     << "\n- median difficulty rank per chapter: " << medians.str()
     << "\n- stars a tap with no stroke takes: " << freeStars << " of " << starTotal
     << "\n- strokes (of " << r.figures.pool.size()
     << " in the pool) that win the most other levels:\n"
     << (strokes.str().empty() ? "- none wins another level\n" : strokes.str())
     << "\n## Start and target regions\n\n"
     << pairs.str() << "\n## Per level\n\n"
     << table.str() << "\n## The gate\n\n"
     << (gate.str().empty() ? "Every rule holds.\n" : gate.str())
     << "\n![first frames](contact-sheet.png)\n";

  nlohmann::json j = ToJson(r.figures, r.proof, r.levels);
  j["seconds"] = r.seconds;
  // Set to an array first so that a gate without broken rules gives an empty list; a loop that
  // never runs would leave the key out.
  j["broken"] = nlohmann::json::array();
  for (const Broken& b : r.broken)
    j["broken"].push_back({{"rule", b.rule}, {"level", b.level}, {"line", b.line}});
  std::ofstream json(out / "levels.json");
  json << j.dump(1) << '\n';

  // Has to come before ContactSheet, which loads these pictures from the folder. At 540x960 they
  // are exactly twice the size of a cell on the sheet.
  const std::vector<bool> written = lab.Snapshots(r.levels, 540, 960, out / "first-frames");
  const bool shots = std::all_of(written.begin(), written.end(), [](bool w) { return w; });
  // Made even when a snapshot failed, so there is still a sheet with the frames that exist.
  const bool sheet = ContactSheet(r.levels, out / "first-frames", out / "contact-sheet.png");
  return md.good() && json.good() && shots && sheet;
}

// False when `levels` is empty, a picture or the font is missing, or the sheet cannot be saved. A
// missing picture or font still leaves a partial sheet on disk.
bool ContactSheet(const std::vector<int>& levels, const fs::path& shots, const fs::path& png) {
  // Each first frame at half the small test screen, its number in a strip under it so that
  // nothing of the level is covered.
  constexpr int kColumns = 6, kWidth = 270, kHeight = 480, kCaption = 56, kGap = 12;
  if (levels.empty()) return false;
  const int count = static_cast<int>(levels.size());
  // Rounds up: 13 levels take (13 + 5) / 6 = 3 rows. With fewer than six levels the sheet is only
  // as wide as they need.
  const int rows = (count + kColumns - 1) / kColumns;
  const int columns = std::min(kColumns, count);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kGap + columns * (kWidth + kGap),
                                                      kGap + rows * (kHeight + kCaption + kGap), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return false;
  // This colour shows in the gaps, behind the captions and wherever a picture is missing.
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x2b, 0x2d, 0x42, 0xff));
  // Initialises SDL_ttf only when nothing else in the process has done so.
  const bool ttf = TTF_WasInit() || TTF_Init() == 0;
  TTF_Font* font = ttf ? TTF_OpenFont(lf::build::kFont, 36) : nullptr;
  if (!font && ttf) font = TTF_OpenFont(lf::build::kFallbackFont, 36);
  bool all = font != nullptr;
  for (int i = 0; i < count; ++i) {
    // Cells fill row by row. For i = 7 that is column 1, row 1: x = 12 + 282 = 294 and y = 12 +
    // 548 = 560.
    SDL_Rect cell{kGap + (i % kColumns) * (kWidth + kGap),
                  kGap + (i / kColumns) * (kHeight + kCaption + kGap), kWidth, kHeight};
    if (SDL_Surface* shot = IMG_Load(Lab::SnapshotFile(shots, levels[i]).string().c_str())) {
      SDL_BlitScaled(shot, nullptr, sheet, &cell);
      SDL_FreeSurface(shot);
    } else {
      all = false;
    }
    if (!font) continue;
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, std::to_string(levels[i]).c_str(),
                                                SDL_Color{255, 255, 255, 255});
    if (!label) continue;
    // Centres the number in the caption strip: a label 40 pixels wide starts (270 - 40) / 2 = 115
    // pixels into the cell.
    SDL_Rect at{cell.x + (kWidth - label->w) / 2, cell.y + kHeight + (kCaption - label->h) / 2,
                label->w, label->h};
    SDL_BlitSurface(label, nullptr, sheet, &at);
    SDL_FreeSurface(label);
  }
  if (font) TTF_CloseFont(font);
  const bool saved = IMG_SavePNG(sheet, png.string().c_str()) == 0;
  SDL_FreeSurface(sheet);
  return saved && all;
}

}  // namespace linefall::solver
