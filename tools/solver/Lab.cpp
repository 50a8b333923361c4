/*
 * Passes plays, catalogue queries and snapshots to worker processes as JSON text, and draws the
 * random strokes worth playing. Lab's methods build a request in the parent, Serve answers it
 * inside a worker, and Lab parses the answer. Submit and Next let a caller keep many plays
 * running; PlayAll is built on them and uses its own ids, so no other play may be outstanding when
 * it starts. Sampler plays nothing itself: it keeps one probe outcome and one generator, so the
 * strokes it draws depend on the seed and on the order of the calls.
 */
#include "tools/solver/Lab.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace linefall::solver {
namespace {

// Answers one request in a worker.
std::string Serve(const std::filesystem::path& scratch, const std::string& line) {
  // This is the worker's own process id, so workers playing at the same time do not share a store.
  const std::filesystem::path dir = scratch / std::to_string(getpid());
  nlohmann::json request = nlohmann::json::parse(line);
  const std::string kind = request.at("kind");
  if (kind == "play") {
    return nlohmann::json(Play(request.at("attempt").get<Attempt>(), dir)).dump();
  }
  if (kind == "catalogue") return nlohmann::json(CatalogueLayouts(dir)).dump();
  if (kind == "shot") {
    return nlohmann::json(Snapshot(request.at("level"), request.at("w"), request.at("h"),
                                   request.at("file").get<std::string>(), dir))
        .dump();
  }
  // A kind not known here still gets an answer that parses as JSON.
  return "null";
}

// Each play saves its store many times; in memory, where there is such a folder, a save does not
// wait for a disk.
std::filesystem::path ScratchRoot() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

// `scratch_` is declared before `workers_` and so is built first, which the callback needs because
// it hands that path to Serve. The process id here is the parent's, giving one folder for the
// whole pool.
Lab::Lab(int workers)
    : scratch_(ScratchRoot() / ("linefall-solver-" + std::to_string(getpid()))),
      workers_(workers, [this](const std::string& line) { return Serve(scratch_, line); }) {}

Lab::~Lab() {
  std::error_code ec;
  std::filesystem::remove_all(scratch_, ec);
}

// The id comes back with the outcome from Next. PlayAll takes false to mean that a play must
// finish before another can be submitted.
bool Lab::Submit(std::uint64_t id, const Attempt& attempt) {
  return workers_.Submit(id, nlohmann::json{{"kind", "play"}, {"attempt", attempt}}.dump());
}

std::pair<std::uint64_t, Outcome> Lab::Next() {
  Workers::Answer a = workers_.Next();
  Outcome o;
  // A dead worker becomes an ordinary outcome with `failure` set, still under the id of its play,
  // so callers can count it as finished.
  if (!a.text) {
    o.failure = "the worker playing it died";
  } else {
    o = nlohmann::json::parse(*a.text).get<Outcome>();
  }
  return {a.id, std::move(o)};
}

std::vector<Outcome> Lab::PlayAll(const std::vector<Attempt>& attempts) {
  std::vector<Outcome> out(attempts.size());
  // Each id is an index into `attempts`, so outcomes that finish out of order still land in their
  // own slot. If the third play ends first, Next gives id 2 and out[2] is filled.
  std::size_t next = 0, done = 0;
  while (done < attempts.size()) {
    while (next < attempts.size() && Submit(next, attempts[next])) ++next;
    auto [id, outcome] = Next();
    out[id] = std::move(outcome);
    ++done;
  }
  return out;
}

std::vector<bool> Lab::CatalogueLayouts() {
  auto answers = workers_.Map({nlohmann::json{{"kind", "catalogue"}}.dump()});
  // A worker that died gives an empty list, the same as a catalogue with no entries.
  if (!answers[0]) return {};
  return nlohmann::json::parse(*answers[0]).get<std::vector<bool>>();
}

std::filesystem::path Lab::SnapshotFile(const std::filesystem::path& dir, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level-%02d.png", level);
  return dir / name;
}

std::vector<bool> Lab::Snapshots(const std::vector<int>& levels, int width, int height,
                                 const std::filesystem::path& dir) {
  std::vector<std::string> requests;
  for (int level : levels) {
    requests.push_back(nlohmann::json{{"kind", "shot"},
                                      {"level", level},
                                      {"w", width},
                                      {"h", height},
                                      {"file", SnapshotFile(dir, level).string()}}
                           .dump());
  }
  std::vector<bool> written;
  for (const auto& answer : workers_.Map(requests)) {
    // A request without an answer counts as not written, and the && keeps it from being parsed.
    written.push_back(answer && nlohmann::json::parse(*answer).get<bool>());
  }
  return written;
}

Sampler::Sampler(const Outcome& probe, std::uint64_t seed) : probe_(probe), rng_(seed) {}

double Sampler::Uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(rng_);
}

lf::Vector2 Sampler::Inside(lf::Vector2 p) const {
  // In world units. std::clamp needs its low bound no greater than its high one, so the view must
  // be at least 0.2 wide and high.
  constexpr float kMargin = 0.1f;
  return {std::clamp(p.x, probe_.viewMin.x + kMargin, probe_.viewMax.x - kMargin),
          std::clamp(p.y, probe_.viewMin.y + kMargin, probe_.viewMax.y - kMargin)};
}

// Clamps the two ends separately, so a stroke reaching over the edge changes its slope and length
// instead of being moved as a whole.
Stroke Sampler::Ordered(Stroke s, double earliest) const {
  s.time = std::max(s.time, earliest);
  s.from = Inside(s.from);
  s.to = Inside(s.to);
  return Rounded(s);
}

std::optional<Stroke> Sampler::AroundPath(const std::vector<PathPoint>& path, double earliest) {
  std::vector<const PathPoint*> later;
  for (const PathPoint& p : path) {
    const bool onScreen = p.at.x > probe_.viewMin.x && p.at.x < probe_.viewMax.x &&
                          p.at.y > probe_.viewMin.y && p.at.y < probe_.viewMax.y;
    // 0.15 s is also the shortest lead drawn below, so a stroke for any point kept here can start
    // at `earliest` or later.
    if (onScreen && p.time >= earliest + 0.15) later.push_back(&p);
  }
  if (later.empty()) return std::nullopt;
  const PathPoint& p =
      *later[std::uniform_int_distribution<std::size_t>(0, later.size() - 1)(rng_)];
  const double angle = Uniform(0, std::numbers::pi);
  // Half the length: strokes run from 0.8 to 6 units.
  const double half = Uniform(0.4, 3.0);
  // The vertical offset leans to the negative side, which puts most strokes under the ball's path.
  const lf::Vector2 centre = p.at + lf::Vector2{static_cast<float>(Uniform(-0.8, 0.8)),
                                                static_cast<float>(Uniform(-1.0, 0.3))};
  const lf::Vector2 along{static_cast<float>(std::cos(angle) * half),
                          static_cast<float>(std::sin(angle) * half)};
  Stroke s;
  // A long lead may reach back past `earliest`, and Ordered then raises it. With `earliest` 1.0, a
  // point at 2.0 and a lead of 2.5, the start of -0.5 becomes 1.0.
  s.time = p.time - Uniform(0.15, 2.5);
  s.from = centre - along;
  s.to = centre + along;
  return Ordered(s, earliest);
}

Stroke Sampler::Anywhere(double from, double to) {
  const double angle = Uniform(0, std::numbers::pi);
  const double half = Uniform(0.4, 2.0);
  const lf::Vector2 centre{static_cast<float>(Uniform(probe_.viewMin.x, probe_.viewMax.x)),
                           static_cast<float>(Uniform(probe_.viewMin.y, probe_.viewMax.y))};
  const lf::Vector2 along{static_cast<float>(std::cos(angle) * half),
                          static_cast<float>(std::sin(angle) * half)};
  Stroke s;
  s.time = Uniform(from, to);
  s.from = centre - along;
  s.to = centre + along;
  return Ordered(s, from);
}

Attempt Sampler::Perturbed(const Attempt& attempt) {
  static constexpr double kSteps[] = {0.03, 0.1, 0.3};
  // One step size for the whole attempt: some searches only refine it, others move it further.
  const double step = kSteps[std::uniform_int_distribution<int>(0, 2)(rng_)];
  std::normal_distribution<double> move(0, step);
  auto shift = [&](lf::Vector2 p) {
    return p + lf::Vector2{static_cast<float>(move(rng_)), static_cast<float>(move(rng_))};
  };
  Attempt a = attempt;
  double earliest = a.tapTime + kAfterTap;
  for (Stroke& s : a.strokes) {
    s.from = shift(s.from);
    s.to = shift(s.to);
    s.time += move(rng_) / 3;
    s = Ordered(s, earliest);
    // Two frames after the end of this stroke, so the strokes keep their order however the times
    // were shifted.
    earliest = s.time + s.seconds + 2 * kFrame;
  }
  return a;
}

Attempt Sampler::Nudged(const Attempt& attempt, double pixels, int frames) {
  // Pixels become world units at the probe's scale: 5 pixels at 0.01 units each move every
  // coordinate by up to 0.05 either way. The ends are not passed through Ordered.
  const double reach = pixels * probe_.worldPerPixel;
  auto shift = [&](lf::Vector2 p) {
    return p + lf::Vector2{static_cast<float>(Uniform(-reach, reach)),
                           static_cast<float>(Uniform(-reach, reach))};
  };
  Attempt a = attempt;
  for (Stroke& s : a.strokes) {
    s.from = shift(s.from);
    s.to = shift(s.to);
    s.time += kFrame * std::uniform_int_distribution<int>(-frames, frames)(rng_);
  }
  return a;
}

}  // namespace linefall::solver
