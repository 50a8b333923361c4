#include "tools/soak/Soak.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/Game.h"
#include "app/desktop/DesktopCloudServices.h"
#include "app/desktop/DesktopPlatform.h"
#include "app/desktop/StopSignals.h"
#include "game/core/GameRun.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "platform/app/BuildInfo.h"
#include "platform/app/StopRequest.h"
#include "platform/log/Log.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Ui.h"

namespace linefall::soak {
namespace {

namespace fs = std::filesystem;

// Game time a button may take to appear (a panel's animation, an advert that closes by itself)
// and a stored solution to win its level.
constexpr double kButtonWait = 15;
constexpr double kPlayTime = 30;
// Frames a button must keep its place before it is pressed.
constexpr int kStillFrames = 3;
// Game time on the home screen before a round's measures.
constexpr double kSettleTime = 2;
// Tweens the home screen may hold beyond round 1's at a measure.
constexpr std::size_t kTweensInFlight = 2;

struct Solution {
  int level = 0;
  std::string name;
  lf::Script script;
};

std::vector<Solution> LoadSolutions(const fs::path& dir, std::string& error) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  if (ec) {
    error = "cannot list " + dir.string() + ": " + ec.message();
    return {};
  }
  // In name order, so that a level is unlocked by the one before it (level-03-stars comes
  // before level-03; both are level 3).
  std::sort(files.begin(), files.end());
  std::vector<Solution> solutions;
  for (const fs::path& file : files) {
    Solution s;
    s.name = file.filename().string();
    if (std::sscanf(s.name.c_str(), "level-%d", &s.level) != 1 || s.level < 1) {
      error = file.string() + ": the name does not say its level (level-NN...)";
      return {};
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto script = lf::ParseScript(text.str(), file.string(), dir, error);
    if (!in || !script) {
      if (error.empty()) error = "cannot read " + file.string();
      return {};
    }
    s.script = std::move(*script);
    solutions.push_back(std::move(s));
  }
  if (solutions.empty()) error = "no solutions in " + dir.string();
  return solutions;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int Entries(const fs::path& dir) {
  std::error_code ec;
  int n = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

// Drives the engine through the harness, one step at a time, and sees each scene load.
class Driver final : public lf::FrameObserver {
 public:
  explicit Driver(lf::Engine& engine) : engine_(engine), hooks_(MakeAutomationHooks(engine)) {
    engine_.SetObserver(this);
  }
  ~Driver() override { engine_.SetObserver(nullptr); }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  void BeforeFrame() override {
    if (automation_) automation_->BeforeFrame();
  }
  bool WantsPicture() override { return automation_ && automation_->WantsPicture(); }
  void AfterDraw() override {
    if (automation_) automation_->AfterDraw();
    loadsThisFrame_ = engine_.scenes().LoadPending();
  }

  double Now() const { return engine_.clock().Now(); }
  const std::string& Error() const { return error_; }

  // One frame; false, with the error set, once the run is asked to stop.
  bool Tick() {
    if (lf::StopRequested()) return Fail("stopped");
    engine_.Tick();
    ++frames_;
    // A scene asked for in this frame replaces the old one at its end: its first frame is the
    // next one, as a launched run's first frame follows its start.
    if (loadsThisFrame_) {
      ++loads_;
      loadedAt_ = Now() + engine_.options().frameTime;
    }
    return true;
  }

  // Presses the button once it is on screen, free to take the touch and still (a panel that
  // grows into place takes no touch until it is in place, like a player's eye).
  bool Press(const std::string& handler, int index = 0, bool byName = false) {
    const double until = Now() + kButtonWait;
    std::string why;
    std::optional<lf::Vector2> last;
    for (int still = 0; still < kStillFrames;) {
      std::optional<lf::Vector2> at = engine_.ui().PressPoint(handler, index, byName, why);
      still = at && last && at->x == last->x && at->y == last->y ? still + 1 : 0;
      last = at;
      if (still == kStillFrames) break;
      if (Now() > until) return Fail("no button " + handler + " to press: " + why);
      if (!Tick()) return false;
    }
    lf::ScriptStep step;
    step.kind = byName ? lf::ScriptStep::Kind::PressName : lf::ScriptStep::Kind::Press;
    step.time = Now();
    step.a = handler;
    step.index = index;
    step.text = (byName ? "press-name " : "press ") + handler;
    return RunScript(lf::Script{{step}}, kButtonWait);
  }

  // Presses a button that loads a scene, and waits for the load.
  bool PressAndLoad(const std::string& handler, int index = 0, bool byName = false) {
    const std::uint64_t before = loads_;
    if (!Press(handler, index, byName)) return false;
    const double until = Now() + kButtonWait;
    while (loads_ == before) {
      if (Now() > until) return Fail(handler + " loaded no scene");
      if (!Tick()) return false;
    }
    return true;
  }

  // Plays a stored solution on the level that has just loaded, with its times taken from the
  // load as a launched run takes them from the start; true when the level is won.
  bool Play(const Solution& solution) {
    lf::Script script = solution.script;
    for (lf::ScriptStep& step : script.steps) step.time += loadedAt_;
    if (!RunScript(std::move(script), kPlayTime)) return false;
    const double until = loadedAt_ + kPlayTime;
    while (!Won() && Now() < until && Tick()) {
    }
    return Won();
  }

  // Scrolls the level grid, as a finger would, so that the button of level `index` is in view.
  void ShowLevel(int index) {
    lf::GameObject* scroll = engine_.world().Find("Canvas/Scroll");
    auto* rect = scroll ? scroll->GetComponent<lf::ScrollRect>() : nullptr;
    if (!rect) return;
    constexpr int kColumns = 4;
    const int rows = (LevelData::TOTAL_LEVELS + kColumns - 1) / kColumns;
    rect->VerticalNormalizedPosition(1.0f - static_cast<float>(index / kColumns) /
                                                static_cast<float>(rows - 1));
    rect->StopMovement();
  }

  // Lets the screen settle: entry animations end, buttons stop growing. False once stopped.
  bool Settle(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until) {
      if (!Tick()) return false;
    }
    return true;
  }

  std::uint64_t Frames() const { return frames_; }

 private:
  bool Won() const {
    const auto* game = engine_.world().Service<GamePlayUIManager>();
    return game && game->WinPanel();
  }

  bool RunScript(lf::Script script, double timeout) {
    automation_.emplace(engine_, std::move(script), hooks_);
    const double until = Now() + timeout;
    while (!automation_->Finished() && !automation_->Failure() && Now() < until && Tick()) {
    }
    std::optional<std::string> failure = automation_->Failure();
    const bool finished = automation_->Finished();
    automation_.reset();
    if (!error_.empty()) return false;
    if (failure) return Fail(*failure);
    return finished || Fail("a script did not finish in " + std::to_string(timeout) + " s");
  }

  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  lf::Engine& engine_;
  lf::AutomationHooks hooks_;
  std::optional<lf::Automation> automation_;
  bool loadsThisFrame_ = false;
  std::uint64_t loads_ = 0;
  double loadedAt_ = 0;
  std::uint64_t frames_ = 0;
  std::string error_;
};

// One level from home: the shop and back, the level chosen in the level selection, the pause
// panel, a restart, the stored solution, and home from the win panel.
bool PlayFromHome(Driver& d, const Solution& s, bool& won) {
  won = false;
  if (!d.PressAndLoad("HomeSceneUIManager.OnShopButtonClick") ||
      !d.PressAndLoad("ShopUIManager.BackButtonClick") ||
      !d.PressAndLoad("HomeSceneUIManager.OnLevelSelectionButtonClick") || !d.Settle(0.3)) {
    return false;
  }
  d.ShowLevel(s.level - 1);
  if (!d.PressAndLoad(std::to_string(s.level - 1), 0, true) ||
      !d.Press("GamePlayUIManager.OnPauseButtonClick") ||
      !d.Press("GamePlayUIManager.OnResumeButtonClick") ||
      !d.PressAndLoad("GamePlayUIManager.OnRestartButtonClick")) {
    return false;
  }
  won = d.Play(s);
  if (!d.Error().empty()) return false;
  if (won) return d.PressAndLoad("GamePlayUIManager.OnHomeButtonClick");
  // A lost play leaves through the pause panel.
  return d.Press("GamePlayUIManager.OnPauseButtonClick") &&
         d.PressAndLoad("GamePlayUIManager.OnHomeButtonClick");
}

// Every level locked again, as a player's clear-all-data leaves it, so that each round starts
// from the same progress.
bool ClearAllData(Driver& d) {
  return d.Press("HomeSceneUIManager.OnSettingButtonClick") &&
         d.Press("HomeSceneUIManager.OnClearDataButtonClick") &&
         d.PressAndLoad("HomeSceneUIManager.OnYesButtonClick");
}

Sample Measure(lf::Engine& engine) {
  Sample s;
  s.rssKb = ResidentKb();
  s.openFiles = Entries("/proc/self/fd");
  s.threads = Entries("/proc/self/task");
  s.logLines = lf::Log::Count();
  s.logDropped = lf::Log::Dropped();
  if (auto events = engine.capabilities().AnalyticsEvents()) s.analytics = events->size();
  s.analyticsDropped = engine.capabilities().AnalyticsEventsDropped();
  const auto& sounds = GameRun::Of(engine.world()).sounds;
  s.sounds = sounds.Size();
  s.soundsDropped = sounds.Dropped();
  s.openedUrls = engine.app().OpenedUrls().Size();
  s.posted = engine.mainThread().Pending();
  s.routines = engine.scheduler().RoutineCount() + engine.scheduler().CallCount();
  s.tweens = engine.tweens().ActiveCount();
  s.objects = engine.world().ObjectCount();
  return s;
}

}  // namespace

std::string Describe(const Sample& s, const Sample& first) {
  std::ostringstream out;
  out << "round " << s.round << ": " << s.wins << "/" << s.plays << " won, " << s.frames
      << " frames, " << static_cast<int>(s.seconds * 1000) / 1000.0 << " s; rss " << s.rssKb
      << " kB (" << (s.rssKb >= first.rssKb ? "+" : "") << s.rssKb - first.rssKb
      << " since round 1), files " << s.openFiles << ", threads " << s.threads << "; log "
      << s.logLines << " (" << s.logDropped << " let go), analytics " << s.analytics << " ("
      << s.analyticsDropped << "), sounds " << s.sounds << " (" << s.soundsDropped
      << "), opened links " << s.openedUrls << ", posted calls " << s.posted
      << ", routines and delayed calls " << s.routines << ", tweens " << s.tweens << ", objects "
      << s.objects;
  return out.str();
}

std::vector<std::string> Verdict(const std::vector<Sample>& samples, const Options& options) {
  std::vector<std::string> faults;
  if (samples.empty()) return {"no round was played"};
  const Sample& first = samples.front();
  auto fault = [&](const Sample& s, const std::string& what) {
    faults.push_back("round " + std::to_string(s.round) + ": " + what);
  };
  for (const Sample& s : samples) {
    if (s.wins != s.plays) {
      std::string names;
      for (const std::string& name : s.lost) names += " " + name;
      fault(s, std::to_string(s.plays - s.wins) + " of " + std::to_string(s.plays) +
                   " stored solutions did not win:" + names);
    }
    if (s.openFiles != first.openFiles) {
      fault(s, std::to_string(s.openFiles) + " open files, " + std::to_string(first.openFiles) +
                   " after round 1");
    }
    // Under the address sanitizer freed memory waits in its quarantine, so RSS says nothing of
    // the game's own; the counts and open files still do.
    if (!lf::build::kAddressSanitizer && s.rssKb - first.rssKb > options.rssSlackKb) {
      fault(s, "rss " + std::to_string(s.rssKb - first.rssKb) + " kB above round 1's (at most " +
                   std::to_string(options.rssSlackKb) + ")");
    }
    if (s.logLines > lf::Log::kKeptLines || s.analytics > lf::DesktopCloudServices::kKeptEvents ||
        s.sounds > GameRun::kKeptSounds || s.openedUrls > lf::Application::kKeptUrls) {
      fault(s, "an in-memory record is over its bound");
    }
    // Every round ends on the same screen with the same progress: what lives there is the same,
    // but for a button's pulse that may be between two of its tweens.
    if (s.posted > first.posted || s.routines > first.routines ||
        s.tweens > first.tweens + kTweensInFlight || s.objects > first.objects ||
        s.openedUrls > first.openedUrls) {
      fault(s, "more objects, calls, routines, tweens or opened links than after round 1");
    }
  }
  return faults;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::vector<Solution> solutions =
      LoadSolutions(fs::path(lf::build::kContentDir) / "solutions", error);
  if (solutions.empty()) {
    err << "linefall_soak: " << error << '\n';
    return 1;
  }
  std::error_code ec;
  fs::remove_all(options.dataDir, ec);
  lf::Log::Echo(false);
  lf::Log::Clear();
  lf::EngineOptions o;
  o.headless = true;
  o.width = options.width;
  o.height = options.height;
  o.seed = options.seed;
  o.dataDir = options.dataDir;
  o.contentDir = lf::build::kContentDir;
  o.assetDir = lf::build::kAssetDir;
  lf::Engine engine(o, MakeDesktopPlatform(o));
  RegisterGameTypes();
  if (!StartGame(engine, std::string("Home"))) {
    err << "linefall_soak: the home screen did not load\n";
    return 1;
  }
  Driver driver(engine);
  // A step that failed, or a stop asked from outside (the driver fails its next frame): the run
  // ends, a stopped one saving what is pending.
  auto end = [&](const std::string& where) {
    if (const int signal = lf::StopRequested()) {
      engine.store().Flush(kStopSaveWait);
      err << "linefall_soak: stopped by " << SignalName(signal) << '\n';
      return StoppedStatus(signal);
    }
    err << "linefall_soak: " << where << ": " << driver.Error() << '\n';
    return 1;
  };
  std::vector<Sample> samples;
  for (int round = 1; round <= options.rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t frames = driver.Frames();
    Sample s;
    for (const Solution& solution : solutions) {
      // A layout the catalogue does not list yet cannot be reached from the level selection.
      if (!LevelData::HasLayout(solution.level - 1)) continue;
      bool won = false;
      const bool carried = PlayFromHome(driver, solution, won);
      ++s.plays;
      if (won) {
        ++s.wins;
      } else {
        s.lost.push_back(solution.name);
      }
      if (!carried) return end("round " + std::to_string(round) + ", " + solution.name);
    }
    if (!ClearAllData(driver)) {
      return end("round " + std::to_string(round) + ", clearing all data");
    }
    if (!driver.Settle(kSettleTime)) return end("round " + std::to_string(round));
    Sample m = Measure(engine);
    m.round = round;
    m.plays = s.plays;
    m.wins = s.wins;
    m.lost = s.lost;
    m.frames = driver.Frames() - frames;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    samples.push_back(m);
    out << Describe(m, samples.front()) << std::endl;
  }
  if (!engine.store().Flush()) err << "linefall_soak: the last save failed\n";
  const std::vector<std::string> faults = Verdict(samples, options);
  for (const std::string& f : faults) err << "linefall_soak: " << f << '\n';
  return faults.empty() ? 0 : 1;
}

}  // namespace linefall::soak
