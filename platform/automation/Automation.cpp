/*
 * Carries out a parsed script in step with the engine's frames. Before a frame, gestures already
 * under way move on first, then every step that has come due begins, as queued input, a hook call
 * or a call on the engine. Screenshots and dumps are only noted at that point and are written
 * after the draw, so they show the frame their step fell in. The first failure is kept, stops
 * further steps from starting and asks the application to quit.
 */
#include "platform/automation/Automation.h"

#include <charconv>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/render/Video.h"
#include "platform/time/Time.h"

namespace lf {

Automation::Automation(Engine& engine, Script script, AutomationHooks hooks)
    : engine_(engine), script_(std::move(script)), hooks_(std::move(hooks)) {}

// Pending releases, drags and outputs count as well as steps, so a script that ends in a tap is
// not finished until the pointer is up again.
bool Automation::Finished() const {
  return next_ >= script_.steps.size() && drags_.empty() && !upAfterFrame_ && !backUntil_ &&
         !backAfterFrame_ && outputs_.empty();
}

void Automation::Fail(const ScriptStep& step, const std::string& why) {
  // Only the first failure is kept, so a later one cannot hide what went wrong first.
  if (failure_) return;
  failure_ = "script line " + std::to_string(step.line) + ": " + why + " (\"" + step.text + "\")";
  engine_.app().Quit();
}

void Automation::BeforeFrame() {
  const double now = engine_.clock().Now();
  const std::uint64_t frame = engine_.clock().Frame();
  Input& input = engine_.input();

  // A tap begun in frame 10 is released in frame 11, before any new step of that frame can press
  // again.
  if (upAfterFrame_ && frame > *upAfterFrame_) {
    input.QueuePointer(Input::PointerAction::Up, input.Position());
    upAfterFrame_.reset();
  }
  if ((backUntil_ && now + kTimeEpsilon >= *backUntil_) ||
      (backAfterFrame_ && frame > *backAfterFrame_)) {
    input.QueueBack(false);
    backUntil_.reset();
    backAfterFrame_.reset();
  }
  for (auto& d : drags_) {
    if (!d.downSent) {
      input.QueuePointer(Input::PointerAction::Down, d.from);
      d.downSent = true;
      continue;
    }
    if (d.atEnd) {
      input.QueuePointer(Input::PointerAction::Up, d.to);
      // Only marked here, because erasing inside the loop would upset the iteration; the erase_if
      // below removes it.
      d.seconds = -1;  // ended
      continue;
    }
    // A drag of no length goes straight to its end, which also avoids dividing by zero.
    double t = d.seconds <= 0 ? 1.0 : (now - d.start) / d.seconds;
    if (t + kTimeEpsilon >= 1.0) {
      // The end point gets a frame of its own before the finger lifts, as a real drag would.
      input.QueuePointer(Input::PointerAction::Move, d.to);
      d.atEnd = true;
    } else {
      float f = static_cast<float>(t);
      // A quarter of the way through a drag from (100, 0) to (200, 0), the pointer is at (125, 0).
      input.QueuePointer(Input::PointerAction::Move, d.from + (d.to - d.from) * f);
    }
  }
  std::erase_if(drags_, [](const Drag& d) { return d.seconds < 0; });

  // All steps that are due begin in this one frame, in script order. The epsilon lets a step start
  // on its frame even when the clock falls short of its time by a rounding error.
  while (!failure_ && next_ < script_.steps.size() &&
         script_.steps[next_].time <= now + kTimeEpsilon) {
    Begin(script_.steps[next_++]);
  }
}

void Automation::Begin(const ScriptStep& step) {
  using K = ScriptStep::Kind;
  Input& input = engine_.input();
  const std::uint64_t frame = engine_.clock().Frame();
  std::string why;
  auto point = [](double x, double y) {
    return Vector2(static_cast<float>(x), static_cast<float>(y));
  };

  switch (step.kind) {
    case K::Down:
      input.QueuePointer(Input::PointerAction::Down, point(step.x1, step.y1));
      break;
    case K::Move:
      input.QueuePointer(Input::PointerAction::Move, point(step.x1, step.y1));
      break;
    case K::Up:
      input.QueuePointer(Input::PointerAction::Up, input.Position());
      break;
    case K::Tap:
      input.QueuePointer(Input::PointerAction::Down, point(step.x1, step.y1));
      upAfterFrame_ = frame;
      break;
    case K::Drag:
    case K::DragWorld: {
      Vector2 from = point(step.x1, step.y1), to = point(step.x2, step.y2);
      if (step.kind == K::DragWorld) {
        if (!hooks_.worldToScreen) return Fail(step, "there is no camera to convert world points");
        auto a = hooks_.worldToScreen({from.x, from.y, 0}, why);
        // The second point is converted only if the first worked, so the reason reported belongs
        // to the conversion that failed.
        auto b = a ? hooks_.worldToScreen({to.x, to.y, 0}, why) : std::nullopt;
        if (!a || !b) return Fail(step, why);
        from = *a;
        to = *b;
      }
      input.QueuePointer(Input::PointerAction::Down, from);
      // The last value says the Down is already sent. Drags were advanced before the steps, so the
      // first Move comes a frame later.
      drags_.push_back({engine_.clock().Now(), step.seconds, from, to, true});
      break;
    }
    case K::Press:
    case K::PressName:
    case K::DownOn:
      // Press has already recorded the failure when it returns false.
      if (!Press(step)) return;
      break;
    case K::KeyBack:
      input.QueueBack(true);
      // With no positive length the key is held for a single frame, counted in frames because a
      // time of 0 would not ensure one.
      if (step.seconds > 0) {
        backUntil_ = engine_.clock().Now() + step.seconds;
      } else {
        backAfterFrame_ = frame;
      }
      break;
    case K::Pause:
      engine_.SetPaused(true);
      break;
    case K::Resume:
      engine_.SetPaused(false);
      break;
    case K::Network:
      if (!hooks_.network) return Fail(step, "this build has no connectivity to switch");
      if (!hooks_.network(step.on, why)) return Fail(step, why);
      break;
    case K::Message:
      if (!hooks_.message) return Fail(step, "this build receives no messages");
      if (!hooks_.message(step.a, step.b, why)) return Fail(step, why);
      break;
    case K::StoreSet: {
      int value = 0;
      const char* end = step.b.data() + step.b.size();
      auto [ptr, ec] = std::from_chars(step.b.data(), end, value);
      // The whole text must be an int to be stored as one: "12" is a number, while "12a" and
      // 3000000000, which does not fit an int, are stored as strings.
      if (ec == std::errc() && ptr == end) {
        engine_.store().SetInt(step.a, value);
      } else {
        engine_.store().SetString(step.a, step.b);
      }
      // A save that waits for another program to let go of the file lands later.
      if (!engine_.store().Save() && !engine_.store().Waiting()) {
        return Fail(step, "the store could not be saved");
      }
      break;
    }
    case K::Screenshot:
    case K::Dump:
      // The pointer stays valid until the draw, since the script's steps are not changed once the
      // run has begun.
      outputs_.push_back(&step);
      break;
    case K::Quit:
      engine_.app().Quit();
      break;
  }
}

bool Automation::Press(const ScriptStep& step) {
  if (!hooks_.pressPoint) {
    Fail(step, "this build has no buttons to press");
    return false;
  }
  std::string why;
  auto at = hooks_.pressPoint(step.a, step.index, step.kind == ScriptStep::Kind::PressName, why);
  if (!at) {
    Fail(step, why);
    return false;
  }
  engine_.input().QueuePointer(Input::PointerAction::Down, *at);
  // DownOn leaves the pointer down, for a later step to move or lift.
  if (step.kind != ScriptStep::Kind::DownOn) upAfterFrame_ = engine_.clock().Frame();
  return true;
}

bool Automation::WantsPicture() {
  for (const ScriptStep* s : outputs_) {
    if (s->kind == ScriptStep::Kind::Screenshot) return true;
  }
  return false;
}

void Automation::AfterDraw() {
  // The list is emptied before anything is written, so each output is tried once, even if it
  // fails, and Finished no longer waits for it.
  auto outputs = std::move(outputs_);
  outputs_.clear();
  for (const ScriptStep* s : outputs) {
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, writing the file fails and is
    // reported below.
    if (s->file.has_parent_path()) std::filesystem::create_directories(s->file.parent_path(), ec);
    if (s->kind == ScriptStep::Kind::Screenshot) {
      if (!engine_.video().SavePng(s->file)) Fail(*s, "the screenshot could not be written");
      continue;
    }
    std::ofstream out(s->file);
    // Log lines may quote text that is not UTF-8 (a damaged file's name or SQLite's words on it).
    out << StateDump(engine_, hooks_.dumpSections)
               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
    // A file that did not open fails its writes too, so this one check covers both.
    if (!out) Fail(*s, "the dump could not be written to " + s->file.string());
  }
}

}  // namespace lf
