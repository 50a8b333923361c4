/*
 * Searches for strokes that win a level and measures how easily wins come, with every play made
 * through the Lab. Solve first probes the level without strokes, then keeps the workers busy with
 * attempts drawn around the probe's path or grown from the elite, the cheapest tries so far. A try
 * that meets the goal is verified on the other variants and, if asked for, nudged, before it
 * becomes the solution. The queue, the checks and the elite belong to one Solve call and change
 * only as results come in. Robustness and MeasureDifficulty play fixed batches instead.
 */
#include "tools/solver/Solve.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

namespace linefall::solver {
namespace {

using Clock = std::chrono::steady_clock;

// Lower is nearer the goal: the target's distance, and for every star the stars missed and how
// near the ball came to each.
double Cost(const Outcome& o, bool allStars) {
  // The added 1 keeps every miss dearer than a win, however near the ball came: a win costs 0, a
  // miss at distance 4 costs 5.
  const double target = o.won ? 0 : 1 + o.closest;
  if (!allStars) return target;
  // Each missed star costs 3 plus its part of the star gap. A win that misses one star by 2 costs
  // 3 + 2 + 0 = 5.
  return 3.0 * (o.starTotal - o.stars) + o.starGap + 0.5 * target;
}

bool Meets(const Outcome& o, const SolveOptions& options) {
  return o.won && o.failure.empty() && (!options.allStars || o.stars == o.starTotal);
}

struct Scored {
  double cost;
  Attempt attempt;
  Outcome outcome;
};

// The best attempts so far, cheapest first.
class Elite {
 public:
  // Inserts at the sorted place and drops the dearest entry beyond 24, so the list stays ordered
  // and Pick can go by position.
  void Add(Scored s) {
    auto at = std::lower_bound(list_.begin(), list_.end(), s.cost,
                               [](const Scored& e, double c) { return e.cost < c; });
    list_.insert(at, std::move(s));
    if (list_.size() > kSize) list_.pop_back();
  }
  // Has to be checked before Pick, which indexes the list without a test.
  bool Empty() const { return list_.empty(); }
  // Mostly one of the best few.
  const Scored& Pick(Sampler& sampler) const {
    const double u = sampler.Uniform(0, 1);
    // Squaring u favours the front: with 24 entries u = 0.5 gives index 6, so about half of the
    // picks fall in the first quarter.
    return list_[static_cast<std::size_t>(u * u * static_cast<double>(list_.size()))];
  }

 private:
  static constexpr std::size_t kSize = 24;
  std::vector<Scored> list_;
};

}  // namespace

// Only the seed and the screen change; strokes are in world coordinates, so they need no scaling
// for another size.
std::vector<Attempt> Variants(const Attempt& attempt) {
  struct Screen {
    std::uint64_t seed;
    int width, height;
  };
  std::vector<Attempt> out;
  for (Screen s : {Screen{1, 1080, 1920}, Screen{2, 1080, 2400}, Screen{3, 540, 960}}) {
    Attempt a = attempt;
    a.seed = s.seed;
    a.width = s.width;
    a.height = s.height;
    out.push_back(a);
  }
  return out;
}

// The attempt still holds its tap to start, so the ball runs freely, and its path shows where
// strokes could meet it.
Outcome Probe(Lab& lab, int level, Screen screen) {
  Attempt a;
  a.level = level;
  a.width = screen.width;
  a.height = screen.height;
  return lab.PlayOne(a);
}

Solution Solve(Lab& lab, const SolveOptions& options) {
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(options.seconds));
  Solution best;
  const Outcome probe = Probe(lab, options.level, options.screen);
  // A level that cannot be played gives no path to search around, so the failure goes back as the
  // outcome with `found` false.
  if (!probe.failure.empty()) {
    best.outcome = probe;
    return best;
  }
  Sampler sampler(probe, options.seed);
  // Nudges are in pixels of the reference screen, as Robustness measures them.
  const double nudgePixels =
      options.robustTries > 0
          ? kNudgePixels * Probe(lab, options.level).worldPerPixel / probe.worldPerPixel
          : kNudgePixels;
  Attempt blank;
  blank.level = options.level;
  blank.width = options.screen.width;
  blank.height = options.screen.height;

  // What each play out is for: the search, checking a find on the tests' screens, or nudging it.
  enum class Kind { Search, Verify, Nudge };
  // `out` counts the results that have come back, `wins` those that met the goal; the check is
  // decided when `out` reaches `total`.
  struct Check {
    Attempt attempt;
    Outcome outcome;
    int out = 0, wins = 0, total = 0;
  };
  struct Job {
    Kind kind;
    Attempt attempt;
    int check = -1;
  };
  std::map<std::uint64_t, Job> jobs;
  std::deque<Job> queued;  // verification and nudges go first, then the given starts
  std::vector<Check> checks;
  std::uint64_t nextId = 0;
  Elite elite;
  bool done = false;

  // With an elite, 0.35 of the draws add a stroke to a parent that has room for one, and 0.3 vary
  // a parent. The rest start afresh from the probe's path. A parent already at the stroke limit,
  // or one for which no further stroke is found, is varied instead.
  auto candidate = [&]() -> Attempt {
    const double r = sampler.Uniform(0, 1);
    if (!elite.Empty() && r < 0.65) {
      const Scored& parent = elite.Pick(sampler);
      const int have = static_cast<int>(parent.attempt.strokes.size());
      if (have < options.strokes && r < 0.35) {
        // back() needs at least one stroke. This holds because finished drops results without
        // strokes before they can reach the elite.
        const Stroke& last = parent.attempt.strokes.back();
        // The new stroke follows the path the parent's ball took and may start only two frames
        // after the last stroke has ended.
        if (auto s =
                sampler.AroundPath(parent.outcome.path, last.time + last.seconds + 2 * kFrame)) {
          Attempt a = parent.attempt;
          a.strokes.push_back(*s);
          return a;
        }
      }
      return sampler.Perturbed(parent.attempt);
    }
    Attempt a = blank;
    if (auto s = sampler.AroundPath(probe.path, blank.tapTime + kAfterTap)) a.strokes.push_back(*s);
    return a;
  };

  // By value: the attempt may be one of `checks`, which this grows.
  auto startCheck = [&](Kind kind, Attempt attempt, Outcome outcome) {
    checks.push_back({std::move(attempt), std::move(outcome)});
    const int index = static_cast<int>(checks.size()) - 1;
    std::vector<Attempt> plays;
    if (kind == Kind::Verify) {
      const Attempt& played = checks[index].attempt;
      plays = Variants(played);
      // The search played one of them already.
      std::erase_if(plays, [&](const Attempt& a) {
        // The three variants differ in seed, so at least two remain and `total` is never 0; a
        // check without plays would never be decided.
        return a.seed == played.seed && a.width == played.width && a.height == played.height;
      });
    } else {
      for (int i = 0; i < options.robustTries; ++i) {
        // Five pixels of the reference screen, converted to the searched one: where a pixel covers
        // twice the world distance, the nudge is 2.5 pixels.
        plays.push_back(sampler.Nudged(checks[index].attempt, nudgePixels, kNudgeFrames));
      }
    }
    checks[index].total = static_cast<int>(plays.size());
    for (auto& p : plays) queued.push_back({kind, std::move(p), index});
  };

  // The first verified find is kept whatever its robustness, and a later one replaces it only with
  // a higher share. With `fair` at 0.8, a find at 0.7 is stored but the search goes on.
  auto accept = [&](const Check& c, std::optional<double> robustness) {
    const bool better =
        !best.found || (robustness && best.robustness && *robustness > *best.robustness);
    if (better) {
      best.found = true;
      best.attempt = c.attempt;
      best.outcome = c.outcome;
      best.seconds = std::chrono::duration<double>(Clock::now() - started).count();
      best.robustness = robustness;
    }
    if (!robustness || *robustness >= options.fair) done = true;
  };

  // Takes one result a step further: a search play starts a verification or joins the elite, and
  // the last play of a check decides it.
  auto finished = [&](const Job& job, const Outcome& o) {
    if (job.kind == Kind::Search) {
      ++best.plays;
      if (!o.failure.empty() || job.attempt.strokes.empty()) return;
      if (Meets(o, options)) {
        startCheck(Kind::Verify, job.attempt, o);
      } else {
        elite.Add({Cost(o, options.allStars), job.attempt, o});
      }
      return;
    }
    Check& c = checks[job.check];
    ++c.out;
    c.wins += Meets(o, options) ? 1 : 0;
    if (c.out < c.total) return;
    if (job.kind == Kind::Verify) {
      if (c.wins < c.total) return;  // wins only on one screen: not a solution
      if (options.robustTries > 0) {
        startCheck(Kind::Nudge, c.attempt, c.outcome);
      } else {
        accept(c, std::nullopt);
      }
    } else {
      const double share = static_cast<double>(c.wins) / c.total;
      accept(c, share);
      // Robust or not, the neighbourhood of a win is worth searching.
      elite.Add({share >= options.fair ? 0.0 : 0.5 * (1 - share), c.attempt, c.outcome});
    }
  };

  // Given starts count towards the play budget but are handed out even when they exceed it,
  // because queued jobs pass the loop test regardless.
  for (const Attempt& a : options.from) queued.push_back({Kind::Search, a, -1});
  int searches = 0;  // search plays handed out
  auto searching = [&] {
    return Clock::now() < deadline && (options.maxPlays <= 0 || searches < options.maxPlays);
  };
  // After the budget is spent the loop runs on until queued checks and plays still out are done,
  // so a late find can be confirmed.
  while (!done && (searching() || !queued.empty() || lab.Busy() > 0)) {
    while (lab.Busy() < lab.Count() && (searching() || !queued.empty())) {
      Job job;
      if (!queued.empty()) {
        job = std::move(queued.front());
        queued.pop_front();
      } else {
        job = {Kind::Search, candidate(), -1};
      }
      searches += job.kind == Kind::Search ? 1 : 0;
      // The attempt is submitted before the job is moved into the map, under the same id that Next
      // returns with the result.
      lab.Submit(nextId, job.attempt);
      jobs.emplace(nextId++, std::move(job));
    }
    // The deadline can pass between the two loop tests with nothing queued or out; there would be
    // no result to wait for.
    if (lab.Busy() == 0) break;
    auto [id, outcome] = lab.Next();
    auto it = jobs.find(id);
    Job job = std::move(it->second);
    jobs.erase(it);
    finished(job, outcome);
  }
  // What is still out is of no more use.
  while (lab.Busy() > 0) lab.Next();
  // Without a find this is the length of the whole search.
  if (!best.found) best.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return best;
}

// Returns 0 for `tries` of 0 or less, which also avoids dividing by zero. Three wins in four tries
// give 0.75.
double Robustness(Lab& lab, const Attempt& attempt, int tries, std::uint64_t seed, bool allStars) {
  if (tries <= 0) return 0;
  // Nudges are measured in pixels of the reference screen, whatever screen the attempt is on:
  // a finger is as imprecise on a taller phone.
  const Outcome probe = Probe(lab, attempt.level);
  Sampler sampler(probe, seed);
  std::vector<Attempt> plays;
  for (int i = 0; i < tries; ++i)
    plays.push_back(sampler.Nudged(attempt, kNudgePixels, kNudgeFrames));
  int wins = 0;
  for (const Outcome& o : lab.PlayAll(plays)) {
    wins += o.won && (!allStars || o.stars == o.starTotal) ? 1 : 0;
  }
  return static_cast<double>(wins) / tries;
}

Difficulty MeasureDifficulty(Lab& lab, int level, int tries, std::uint64_t seed) {
  Difficulty d;
  d.tries = tries;
  const Outcome probe = Probe(lab, level);
  Sampler sampler(probe, seed);
  Attempt blank;
  blank.level = level;
  const double first = blank.tapTime + kAfterTap;

  std::vector<Attempt> one, accidents, none;
  for (int i = 0; i < tries; ++i) {
    Attempt a = blank;
    if (auto s = sampler.AroundPath(probe.path, first)) a.strokes.push_back(*s);
    one.push_back(a);
    Attempt b = blank;
    // The upper bound leaves a stroke of default length room to end within one second of the tap.
    b.strokes.push_back(sampler.Anywhere(first, blank.tapTime + 1 - Stroke{}.seconds));
    accidents.push_back(b);
  }
  for (const Attempt& a : Variants(blank)) none.push_back(a);
  // Keeps the first two variants, so `noStrokeWins` runs from 0 to 2.
  none.resize(2);
  std::vector<Outcome> ones = lab.PlayAll(one);
  // Two strokes: a second one around where the first sent the ball.
  std::vector<Attempt> two;
  for (std::size_t i = 0; i < one.size(); ++i) {
    Attempt a = one[i];
    // A player whose first stroke won draws no second.
    if (ones[i].won) {
      // The winning attempt is played again unchanged, so one-stroke wins count in the two-stroke
      // share as well.
      two.push_back(a);
      continue;
    }
    const double after =
        a.strokes.empty() ? first : a.strokes.back().time + a.strokes.back().seconds;
    if (auto s = sampler.AroundPath(ones[i].path, after + 2 * kFrame)) a.strokes.push_back(*s);
    two.push_back(a);
  }
  auto share = [](const std::vector<Outcome>& outcomes) {
    int wins = 0;
    for (const Outcome& o : outcomes) wins += o.won ? 1 : 0;
    return outcomes.empty() ? 0.0
                            : static_cast<double>(wins) / static_cast<double>(outcomes.size());
  };
  d.oneStroke = share(ones);
  d.twoStrokes = share(lab.PlayAll(two));
  for (const Outcome& o : lab.PlayAll(accidents)) d.accidents += o.won ? 1 : 0;
  for (const Outcome& o : lab.PlayAll(none)) d.noStrokeWins += o.won ? 1 : 0;
  return d;
}

}  // namespace linefall::solver
