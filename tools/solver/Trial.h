// One play of a level in this process: a fresh headless engine, the level started as
// `linefall --headless --level N` starts it, a tap to start and the strokes given, played until
// the ball wins, is lost or the time runs out. Plays are described and answered as JSON so that
// they can cross a pipe to a worker process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace linefall::solver {

// A drag on the play field, in world units: the finger goes down at `from` at `time` (game
// seconds since launch) and is lifted at `to` `seconds` later.
struct Stroke {
  double time = 0;
  double seconds = 0.15;
  lf::Vector2 from, to;
};

// A screen size in pixels; the play field's side walls follow its aspect.
struct Screen {
  int width = 1080, height = 1920;
};

struct Attempt {
  int level = 1;  // as the player sees it, from 1
  std::vector<Stroke> strokes;
  double tapTime = 0.5;
  std::uint64_t seed = 1;
  int width = 1080, height = 1920;
  double playFor = 14;  // game seconds from launch before the play counts as lost
};

struct PathPoint {
  double time;
  lf::Vector2 at;
};

struct Outcome {
  bool won = false;
  bool lost = false;            // the level restarted: out of the field, a border area or stuck
  int stars = 0;                // taken in this play
  int starTotal = 0;            // in the layout
  double closest = 1e9;         // nearest the ball came to the target, world units
  double starGap = 0;           // over the stars not taken: the nearest the ball came to each
  double time = 0;              // game time when the play ended
  std::string failure;          // the play could not be carried out (a step failed, no level)
  std::vector<PathPoint> path;  // the ball, every other frame from the tap on
  // The layout's objects (by name, as the layout names them) the ball touched or passed
  // through, in the order it first met them (not the target: the win ends the ball's part).
  std::vector<std::string> touched;
  // Facts about the level on this screen.
  lf::Vector2 target, viewMin, viewMax;
  double worldPerPixel = 0.01;
};

// The attempt as an automation script in the format of the shipped solutions: the tap, then one
// drag-world step per stroke. Values are written as given; round them first (Rounded) so that
// what is written replays exactly what was played.
std::string ScriptOf(const Attempt& attempt, const std::string& comment = "");
// The attempt of a script made only of a tap-to-start press and drag-world steps; nothing (with
// `error` set) for any other script.
std::optional<Attempt> AttemptOf(const std::string& script, int level, std::string& error);
Stroke Rounded(Stroke stroke);

// Plays the attempt. `dataDir` is emptied first and used for the play's store and log.
Outcome Play(const Attempt& attempt, const std::filesystem::path& dataDir);

// The number of entries of the level catalogue and which of them have a layout.
std::vector<bool> CatalogueLayouts(const std::filesystem::path& dataDir);
// Writes a PNG of the level's first frame on a `width`x`height` screen.
bool Snapshot(int level, int width, int height, const std::filesystem::path& png,
              const std::filesystem::path& dataDir);

void to_json(nlohmann::json& j, const Stroke& s);
void from_json(const nlohmann::json& j, Stroke& s);
void to_json(nlohmann::json& j, const Attempt& a);
void from_json(const nlohmann::json& j, Attempt& a);
void to_json(nlohmann::json& j, const Outcome& o);
void from_json(const nlohmann::json& j, Outcome& o);

}  // namespace linefall::solver
