/*
 * Plays one attempt in a fresh headless engine and reports what happened as an Outcome. An Attempt
 * is turned into an automation script by ScriptOf, and AttemptOf reads such a script back. Play
 * ticks the engine while the script presses and drags, and follows the ball, the stars and the
 * target until a win, a loss, a failure or the time limit. CatalogueLayouts and Snapshot use the
 * same Run for a layout list and a picture. The JSON functions at the end write and read attempts
 * and outcomes, and each pair has to agree on keys and order.
 */
#include "tools/solver/Trial.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "app/Game.h"
#include "app/desktop/DesktopPlatform.h"
#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "game/level_objects/Level.h"
#include "game/level_objects/Star.h"
#include "game/level_objects/Target.h"
#include "platform/app/BuildInfo.h"
#include "platform/automation/Automation.h"
#include "platform/automation/Script.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"

namespace linefall::solver {
namespace {

// AttemptOf looks for the same button name in its own text, so both have to change together.
constexpr const char* kTapStep = "press GamePlayUIManager.TapToStartButtonClick";

// A fresh engine on the game's content, as the game binary makes it for a headless run.
struct Run {
  // Deletes everything in `dir` first, so it must be a folder with nothing worth keeping and no
  // other run using it. Play reads wins and stars from the store, where results left by an earlier
  // play would count as new.
  Run(int level, std::uint64_t seed, int width, int height, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    lf::Log::Echo(false);
    lf::Log::Clear();
    lf::EngineOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.seed = seed;
    o.dataDir = dir;
    o.contentDir = lf::build::kContentDir;
    o.assetDir = lf::build::kAssetDir;
    o.unsyncedStore = true;
    // Built once per thread and shared by later runs, which works because both folders are
    // constants of the build.
    static thread_local const auto content = lf::MakeAssetDatabase({o.contentDir, o.assetDir});
    o.assets = content;
    engine = std::make_unique<lf::Engine>(o, linefall::MakeDesktopPlatform(o));
    RegisterGameTypes();
    // Levels count from 1 in this tool and from 0 in the game.
    started = StartLevel(*engine, level - 1);
  }
  ~Run() {
    // In Play and Snapshot the automation is declared after the run and so destroyed before it;
    // without this the engine would shut down holding a pointer to a dead observer.
    if (engine) engine->SetObserver(nullptr);
  }
  std::unique_ptr<lf::Engine> engine;
  bool started = false;
};

// Rides on the ball and notes each layout object it meets: the object of the layout (a child of
// the level's root) that holds the collider touched. Drawn strokes belong to no layout.
class ContactLog final : public lf::Behaviour {
  LF_COMPONENT(ContactLog)

 public:
  // Has to be set before the first contact, and what it points to has to outlive the engine. Play
  // meets this by declaring its outcome before the run.
  std::vector<std::string>* touched = nullptr;

 private:
  // Climbs from the object touched until the parent carries a Level, then notes that child's name
  // once. An object with no Level above it is climbed to the root and leaves no entry.
  void Note(lf::GameObject& other) {
    for (lf::Transform* t = &other.transform(); t && t->Parent(); t = t->Parent()) {
      if (!t->Parent()->gameObject().GetComponent<Level>()) continue;
      const std::string& name = t->gameObject().Name();
      if (std::find(touched->begin(), touched->end(), name) == touched->end())
        touched->push_back(name);
      return;
    }
  }
  void OnContactBegin(const lf::Contact& contact) override { Note(contact.gameObject()); }
  void OnTriggerEnter(lf::Collider2D& other) override { Note(other.gameObject()); }
};

}  // namespace

// Six significant digits: 12.345678 becomes "12.3457" and 1.50 becomes "1.5".
std::string NumberText(double v) {
  std::ostringstream out;
  out << std::setprecision(6) << v;
  return out.str();
}

// Two decimals everywhere: 1.236 becomes 1.24. Values below 10000 then pass through NumberText
// without losing a digit.
Stroke Rounded(Stroke s) {
  auto round = [](double v) { return std::round(v * 100) / 100; };
  s.time = round(s.time);
  s.seconds = round(s.seconds);
  s.from = {static_cast<float>(round(s.from.x)), static_cast<float>(round(s.from.y))};
  s.to = {static_cast<float>(round(s.to.x)), static_cast<float>(round(s.to.y))};
  return s;
}

// Strokes are written in the order they are stored, one line each, such as "at 0.5 drag-world 1 2
// 3 4 0.25", where the last number is the duration.
std::string ScriptOf(const Attempt& a, const std::string& comment) {
  std::ostringstream out;
  if (!comment.empty()) out << "# " << comment << "\n";
  out << "at " << NumberText(a.tapTime) << " " << kTapStep << "\n";
  for (const Stroke& s : a.strokes) {
    out << "at " << NumberText(s.time) << " drag-world " << NumberText(s.from.x) << " "
        << NumberText(s.from.y) << " " << NumberText(s.to.x) << " " << NumberText(s.to.y) << " "
        << NumberText(s.seconds) << "\n";
  }
  return out.str();
}

// Fills only the level, the tap time and the strokes; seed, screen and time limit keep their
// defaults for the caller to change.
std::optional<Attempt> AttemptOf(const std::string& text, int level, std::string& error) {
  auto script = lf::ParseScript(text, "solution", "/", error);
  if (!script) return std::nullopt;
  Attempt a;
  a.level = level;
  bool tapped = false;
  for (const lf::ScriptStep& step : script->steps) {
    // Only the first tap is taken. A second one falls through to the error below, as does any
    // other kind of step.
    if (step.kind == lf::ScriptStep::Kind::Press &&
        step.a == "GamePlayUIManager.TapToStartButtonClick" && !tapped) {
      a.tapTime = step.time;
      tapped = true;
    } else if (step.kind == lf::ScriptStep::Kind::DragWorld) {
      a.strokes.push_back({step.time,
                           step.seconds,
                           {static_cast<float>(step.x1), static_cast<float>(step.y1)},
                           {static_cast<float>(step.x2), static_cast<float>(step.y2)}});
    } else {
      error = "solution:" + std::to_string(step.line) +
              ": only a tap to start and drag-world steps can be nudged";
      return std::nullopt;
    }
  }
  if (!tapped) {
    error = "solution: no tap to start";
    return std::nullopt;
  }
  return a;
}

Outcome Play(const Attempt& attempt, const std::filesystem::path& dataDir) {
  Outcome out;
  std::string error;
  // The script is parsed before the engine is made, so a bad attempt fails without the cost of a
  // run.
  auto script = lf::ParseScript("at 0 network on\n" + ScriptOf(attempt), "attempt", "/", error);
  if (!script) {
    out.failure = error;
    return out;
  }
  Run run(attempt.level, attempt.seed, attempt.width, attempt.height, dataDir);
  if (!run.started) {
    out.failure = "the level did not start";
    return out;
  }
  lf::Engine& engine = *run.engine;
  lf::Automation automation(engine, std::move(*script), MakeAutomationHooks(engine));
  engine.SetObserver(&automation);
  engine.Tick();

  const std::string index = std::to_string(attempt.level - 1);
  struct Watched {
    std::string key;
    lf::Ref<Star> star;
    double closest = 1e9;
  };
  std::vector<Watched> stars;
  for (Star* star : engine.world().FindObjectsOfType<Star>(true)) {
    // The store key is the level's index followed by the star's name: a star named Star2 in level
    // 7 has the key "6Star2".
    stars.push_back({index + star->gameObject().Name(), star});
  }
  out.starTotal = static_cast<int>(stars.size());
  if (lf::Camera* camera = lf::Camera::Main()) {
    // Screen y grows downwards, so the bottom left corner is at y = height and the top right one
    // at y = 0.
    lf::Vector3 low = camera->ScreenToWorldPoint({0, static_cast<float>(attempt.height), 0});
    lf::Vector3 high = camera->ScreenToWorldPoint({static_cast<float>(attempt.width), 0, 0});
    out.viewMin = {low.x, low.y};
    out.viewMax = {high.x, high.y};
    // World height over pixel height; Solve uses it to carry nudges from one screen to another.
    out.worldPerPixel = (high.y - low.y) / static_cast<float>(attempt.height);
  }

  const std::string wonKey = Constance::LevelCompletedKey(attempt.level - 1);
  bool running = false;
  lf::Ref<Target> target;
  // The end of the latest stroke, not its start; the early exit below the screen depends on it.
  double lastStroke = attempt.tapTime;
  for (const Stroke& s : attempt.strokes) lastStroke = std::max(lastStroke, s.time + s.seconds);
  // Running out of time leaves both `won` and `lost` false.
  while (engine.clock().Now() < attempt.playFor) {
    engine.Tick();
    const double now = engine.clock().Now();
    if (automation.Failure()) {
      out.failure = *automation.Failure();
      break;
    }
    // Tested before the loss: if a win also stops the game within the same tick, it would
    // otherwise be taken for a loss.
    if (engine.store().GetInt(wonKey, 0) == 1) {
      out.won = true;
      break;
    }
    GamePlayUIManager* game = engine.world().Service<GamePlayUIManager>();
    // Only a game that was running and has stopped is lost; before the tap `running` is false, so
    // waiting for the start is not a loss.
    if (running && (!game || !game->IsGameStarted)) {
      out.lost = true;
      break;
    }
    running = game && game->IsGameStarted;
    // A target behind a reveal switch shows up later; a shown one stays until the win.
    if (!target && engine.clock().Frame() % 15 == 0)
      target = engine.world().FindObjectOfType<Target>();
    BallScript* ball = engine.world().Service<BallScript>();
    if (!running || !ball) continue;
    // Tested on each tick and added once, so a ball object that replaced another would get a log
    // of its own.
    if (!ball->gameObject().GetComponent<ContactLog>())
      ball->gameObject().AddComponent<ContactLog>().touched = &out.touched;
    lf::Vector3 b = ball->transform().Position();
    if (target) {
      lf::Vector3 t = target->transform().Position();
      out.target = {t.x, t.y};
      out.closest = std::min<double>(out.closest, (lf::Vector2{b.x, b.y} - out.target).Magnitude());
    }
    for (Watched& w : stars) {
      // A star that is gone keeps the nearest distance noted so far.
      if (!w.star) continue;
      lf::Vector3 p = w.star->transform().Position();
      w.closest = std::min<double>(w.closest, (lf::Vector2{b.x - p.x, b.y - p.y}).Magnitude());
    }
    // Every second frame is enough to place strokes around and halves the size of the path.
    if (engine.clock().Frame() % 2 == 0) out.path.push_back({now, {b.x, b.y}});
    // Below the screen with every stroke drawn: nothing drawn later can reach it, and it can
    // only fall on until it leaves the field.
    if (now > lastStroke && b.y < out.viewMin.y - 2) {
      out.lost = true;
      break;
    }
  }
  // Runs after every way out of the loop, so stars taken in a lost or failed play count too.
  for (const Watched& w : stars) {
    if (engine.store().GetInt(w.key, 0) == 1) {
      ++out.stars;
    } else {
      // The cap limits what one star can add, also when no distance was ever noted: misses at 1.5
      // and 30 add 1.5 + 20 = 21.5.
      out.starGap += std::min(w.closest, 20.0);
    }
  }
  out.time = engine.clock().Now();
  return out;
}

// Level 1 is started only to have an engine with the game's content loaded; entry i of the result
// stands for level i + 1.
std::vector<bool> CatalogueLayouts(const std::filesystem::path& dataDir) {
  Run run(1, 1, 1080, 1920, dataDir);
  std::vector<bool> layouts;
  const LevelData* catalogue = LevelData::Catalogue();
  const std::size_t entries = catalogue ? catalogue->levelObj.size() : 0;
  // The larger of the two counts is used, so a missing or short catalogue still gives an entry for
  // each of TOTAL_LEVELS.
  const int count = std::max<int>(LevelData::TOTAL_LEVELS, static_cast<int>(entries));
  for (int i = 0; i < count; ++i) layouts.push_back(LevelData::HasLayout(i));
  return layouts;
}

// The script has no tap to start, so the picture shows the level before play begins.
bool Snapshot(int level, int width, int height, const std::filesystem::path& png,
              const std::filesystem::path& dataDir) {
  std::string error;
  auto script = lf::ParseScript("at 0 network on\nat 0.05 screenshot " + png.string() + "\n",
                                "snapshot", "/", error);
  Run run(level, 1, width, height, dataDir);
  if (!script || !run.started) return false;
  lf::Automation automation(*run.engine, std::move(*script), MakeAutomationHooks(*run.engine));
  run.engine->SetObserver(&automation);
  while (!automation.Finished() && !automation.Failure()) run.engine->Tick();
  // The script can finish without an error, so the file itself is looked for as well.
  return !automation.Failure() && std::filesystem::exists(png);
}

// A bare array of six numbers without names: from_json below reads them by position, so the order
// must stay the same.
void to_json(nlohmann::json& j, const Stroke& s) {
  j = {s.time, s.seconds, s.from.x, s.from.y, s.to.x, s.to.y};
}
void from_json(const nlohmann::json& j, Stroke& s) {
  s.time = j.at(0);
  s.seconds = j.at(1);
  s.from = {j.at(2), j.at(3)};
  s.to = {j.at(4), j.at(5)};
}
void to_json(nlohmann::json& j, const Attempt& a) {
  j = {{"level", a.level}, {"strokes", a.strokes}, {"tap", a.tapTime}, {"seed", a.seed},
       {"w", a.width},     {"h", a.height},        {"for", a.playFor}};
}
// Every key is required: at() throws on a missing one instead of leaving a default in place.
void from_json(const nlohmann::json& j, Attempt& a) {
  a.level = j.at("level");
  a.strokes = j.at("strokes").get<std::vector<Stroke>>();
  a.tapTime = j.at("tap");
  a.seed = j.at("seed");
  a.width = j.at("w");
  a.height = j.at("h");
  a.playFor = j.at("for");
}
// Path points are packed as time, x, y, and `view` holds the target, the lower corner and the
// upper corner as six numbers in that order.
void to_json(nlohmann::json& j, const Outcome& o) {
  nlohmann::json path = nlohmann::json::array();
  for (const PathPoint& p : o.path) path.push_back({p.time, p.at.x, p.at.y});
  j = {{"won", o.won},
       {"lost", o.lost},
       {"stars", o.stars},
       {"starTotal", o.starTotal},
       {"closest", o.closest},
       {"starGap", o.starGap},
       {"time", o.time},
       {"failure", o.failure},
       {"path", path},
       {"view", {o.target.x, o.target.y, o.viewMin.x, o.viewMin.y, o.viewMax.x, o.viewMax.y}},
       {"worldPerPixel", o.worldPerPixel},
       {"touched", o.touched}};
}
// Path points are appended to what `o` already holds, so it has to be a fresh Outcome.
void from_json(const nlohmann::json& j, Outcome& o) {
  o.won = j.at("won");
  o.lost = j.at("lost");
  o.stars = j.at("stars");
  o.starTotal = j.at("starTotal");
  o.closest = j.at("closest");
  o.starGap = j.at("starGap");
  o.time = j.at("time");
  o.failure = j.at("failure");
  for (const auto& p : j.at("path")) o.path.push_back({p.at(0), {p.at(1), p.at(2)}});
  const auto& v = j.at("view");
  o.target = {v.at(0), v.at(1)};
  o.viewMin = {v.at(2), v.at(3)};
  o.viewMax = {v.at(4), v.at(5)};
  o.worldPerPixel = j.at("worldPerPixel");
  o.touched = j.at("touched").get<std::vector<std::string>>();
}

}  // namespace linefall::solver
