/*
 * Writes a Markdown table on how hard and how fair each level is, with a contact sheet of first
 * frames. For every level WriteReport searches for the fewest strokes, saves the scripts found,
 * measures random play and replays the stored solutions, then adds one row. Stored solutions are
 * read from the content folder, while those found go under the output folder. The snapshots are
 * taken after the table, and ContactSheet must come after them because it loads their PNG files.
 * All plays go through the one Lab passed in.
 */
#include "tools/solver/Report.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/app/BuildInfo.h"
#include "tools/solver/Solve.h"

namespace linefall::solver {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Percent(double share) {
  std::ostringstream out;
  // Small shares keep a decimal so that rare wins do not read as none: 0.004 gives "0.4 %", 0
  // gives "0 %" and 0.8 gives "80 %".
  out << std::fixed << std::setprecision(share > 0 && share < 0.1 ? 1 : 0) << share * 100 << " %";
  return out.str();
}

std::string Seconds(double s) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << s << " s";
  return out.str();
}

// Fewest strokes (1, then 2) the solver finds for the goal, or none.
struct Fewest {
  std::optional<Solution> solution;
  int strokes = 0;
};
// Tries one stroke before two and stops at the first search that succeeds, so a level with no
// solution costs both time budgets. `from` gives the searches known attempts to start with.
Fewest FewestStrokes(Lab& lab, const ReportOptions& options, int level, bool allStars,
                     const std::vector<Attempt>& from = {}) {
  for (int strokes = 1; strokes <= 2; ++strokes) {
    SolveOptions o;
    o.level = level;
    o.strokes = strokes;
    o.allStars = allStars;
    for (const Attempt& a : from) {
      // A start with more strokes than this search allows is left out: a two-stroke attempt joins
      // only the second round.
      if (static_cast<int>(a.strokes.size()) <= strokes) o.from.push_back(a);
    }
    o.seconds = options.seconds;
    o.seed = options.seed;
    Solution s = Solve(lab, o);
    if (s.found) return {s, strokes};
  }
  return {};
}

}  // namespace

std::vector<int> LevelsWithLayouts(Lab& lab) {
  std::vector<int> levels;
  const std::vector<bool> layouts = lab.CatalogueLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    // Entry 0 is level 1, so layouts of true, false, true give levels 1 and 3.
    if (layouts[i]) levels.push_back(static_cast<int>(i) + 1);
  }
  return levels;
}

std::vector<fs::path> StoredSolutions(int level) {
  std::vector<fs::path> files;
  // The plain solution comes first, and either file may be absent: a level can have only a -stars
  // one, or none.
  for (const char* suffix : {"", "-stars"}) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d%s.txt", level, suffix);
    fs::path file = fs::path(lf::build::kContentDir) / "solutions" / name;
    if (fs::exists(file)) files.push_back(file);
  }
  return files;
}

StoredCheck CheckSolution(Lab& lab, int level, const fs::path& file, bool forStars, int tries,
                          std::uint64_t seed, Screen screen) {
  StoredCheck c;
  c.file = file;
  c.forStars = forStars;
  std::string error;
  auto attempt = AttemptOf(Read(file), level, error);
  // A script that cannot be turned into an attempt returns here with `robustness` unset; after
  // this point it is always set.
  if (!attempt) {
    c.error = error;
    return c;
  }
  // The requested screen replaces whatever size the attempt came with, for the plain replay and
  // the nudged ones alike.
  attempt->width = screen.width;
  attempt->height = screen.height;
  const Outcome o = lab.PlayOne(*attempt);
  c.wins = o.won;
  // Stars count only together with a win, so taking them all and then losing leaves this false.
  c.allStars = o.won && o.stars == o.starTotal;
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

bool WriteReport(Lab& lab, const ReportOptions& options, std::ostream& progress) {
  std::error_code ec;
  // The workers write the first frames: a relative folder would be theirs to resolve.
  const fs::path out = fs::absolute(options.out, ec);
  fs::create_directories(out / "solutions", ec);
  fs::create_directories(out / "first-frames", ec);
  // An empty list asks for the whole catalogue, which costs a request to a worker.
  const std::vector<int> levels = options.levels.empty() ? LevelsWithLayouts(lab) : options.levels;

  std::ostringstream table;
  table
      << "| Level | Strokes to win | Strokes for every star | Solve time | Random 1-stroke wins | "
         "Random 2-stroke wins | Stored solutions robust (nudged wins) | No-stroke wins | "
         "First-second accidents |\n"
      << "|---|---|---|---|---|---|---|---|---|\n";
  for (int level : levels) {
    progress << "level " << level << "..." << std::flush;
    Fewest win = FewestStrokes(lab, options, level, false);
    // A win that already took every star answers both questions and saves the second search.
    // Otherwise that win is handed to the star search as a starting point.
    Fewest stars = win.solution && win.solution->outcome.stars == win.solution->outcome.starTotal
                       ? win
                       : FewestStrokes(lab, options, level, true,
                                       win.solution ? std::vector{win.solution->attempt}
                                                    : std::vector<Attempt>{});
    char name[48];
    // Pointers, so that the solutions with their recorded paths are not copied. When one win
    // answers both questions, it is written under both names.
    for (const auto& [fewest, suffix] : {std::pair{&win, ""}, std::pair{&stars, "-stars"}}) {
      if (!fewest->solution) continue;
      std::snprintf(name, sizeof name, "level-%02d%s.txt", level, suffix);
      std::ofstream(out / "solutions" / name)
          << ScriptOf(fewest->solution->attempt,
                      "Found by linefall_solver, seed " + std::to_string(options.seed) + ".");
    }
    const Difficulty d = MeasureDifficulty(lab, level, options.tries, options.seed);
    std::string robust;
    for (const StoredCheck& c : CheckStored(lab, level, options.nudges, options.seed)) {
      if (!robust.empty()) robust += "; ";
      robust += c.file.filename().string() + ": ";
      // The order of the tests matters: `robustness` is read only in the last branch, where an
      // empty error means that CheckSolution got far enough to set it.
      if (!c.error.empty()) {
        robust += "cannot replay (" + c.error + ")";
      } else if (!c.wins) {
        robust += "does not win";
      } else if (c.forStars && !c.allStars) {
        robust += "misses a star";
      } else {
        // The same 80 % that the text above the table gives as the mark of a fair level.
        robust += Percent(*c.robustness) + (*c.robustness >= 0.8 ? "" : " (unfair)");
      }
    }
    if (robust.empty()) robust = "none stored";
    auto strokes = [](const Fewest& f) {
      return f.solution ? std::to_string(f.strokes) : std::string("none found");
    };
    table << "| " << level << " | " << strokes(win) << " | " << strokes(stars) << " | "
          << (win.solution ? Seconds(win.solution->seconds) : "–") << " | " << Percent(d.oneStroke)
          << " | " << Percent(d.twoStrokes) << " | " << robust << " | " << d.noStrokeWins
          << (d.noStrokeWins ? " (fault)" : "") << " | " << d.accidents << " of " << d.tries
          << " |\n";
    progress << " done\n";
  }

  std::ofstream md(out / "levels.md");
  md << "# Level report\n\n"
     << "Solver budget " << options.seconds << " s per search on " << lab.Count()
     << " worker processes, seed " << options.seed << ". Random attempts: " << options.tries
     << " per figure, strokes drawn under the ball's path (two strokes: the second under the "
        "path the first made). Robustness: "
     << options.nudges
     << " replays with every stroke's end points nudged by up to 5 px at 1080x1920 and its start "
        "by up to a frame; a fair level wins at least 80 %. Accidents: random strokes anywhere "
        "on the screen in the first second after the tap that win.\n\n"
     << table.str() << "\n![first frames](contact-sheet.png)\n";
  // Twice the 270x480 cell of the contact sheet in each direction, so the pictures shrink evenly.
  const std::vector<bool> written = lab.Snapshots(levels, 540, 960, out / "first-frames");
  // True for an empty list, but ContactSheet refuses one, so a report on no levels still returns
  // false.
  const bool shots = std::all_of(written.begin(), written.end(), [](bool w) { return w; });
  const bool sheet = ContactSheet(levels, out / "first-frames", out / "contact-sheet.png");
  return md.good() && shots && sheet;
}

bool ContactSheet(const std::vector<int>& levels, const fs::path& shots, const fs::path& png) {
  // Each first frame at half the small test screen, its number in a strip under it so that
  // nothing of the level is covered.
  constexpr int kColumns = 6, kWidth = 270, kHeight = 480, kCaption = 56, kGap = 12;
  if (levels.empty()) return false;
  const int count = static_cast<int>(levels.size());
  // Rounds up: 13 levels give (13 + 5) / 6 = 3 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  // Fewer than six levels make a narrower sheet: four columns are 12 + 4 * 282 = 1140 pixels wide.
  const int columns = std::min(kColumns, count);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kGap + columns * (kWidth + kGap),
                                                      kGap + rows * (kHeight + kCaption + kGap), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return false;
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x2b, 0x2d, 0x42, 0xff));
  // SDL_ttf may be running already, and is then used as it is.
  const bool ttf = TTF_WasInit() || TTF_Init() == 0;
  TTF_Font* font = ttf ? TTF_OpenFont(lf::build::kFont, 36) : nullptr;
  if (!font && ttf) font = TTF_OpenFont(lf::build::kFallbackFont, 36);
  // Without either font the sheet is still drawn and saved, but with no numbers, and the result is
  // false.
  bool all = font != nullptr;
  for (int i = 0; i < count; ++i) {
    // Index 7 falls in column 1 of row 1, at x = 12 + 282 = 294 and y = 12 + 548 = 560.
    SDL_Rect cell{kGap + (i % kColumns) * (kWidth + kGap),
                  kGap + (i / kColumns) * (kHeight + kCaption + kGap), kWidth, kHeight};
    if (SDL_Surface* shot = IMG_Load(Lab::SnapshotFile(shots, levels[i]).string().c_str())) {
      SDL_BlitScaled(shot, nullptr, sheet, &cell);
      SDL_FreeSurface(shot);
    } else {
      // The cell keeps the background colour and still gets its number, so the gap shows which
      // picture is missing.
      all = false;
    }
    if (!font) continue;
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, std::to_string(levels[i]).c_str(),
                                                SDL_Color{255, 255, 255, 255});
    if (!label) continue;
    // Centres the number in the strip under the picture.
    SDL_Rect at{cell.x + (kWidth - label->w) / 2, cell.y + kHeight + (kCaption - label->h) / 2,
                label->w, label->h};
    SDL_BlitSurface(label, nullptr, sheet, &at);
    SDL_FreeSurface(label);
  }
  if (font) TTF_CloseFont(font);
  // Saved even when a picture or the font was missing; the return value reports either trouble.
  const bool saved = IMG_SavePNG(sheet, png.string().c_str()) == 0;
  SDL_FreeSurface(sheet);
  return saved && all;
}

}  // namespace linefall::solver
