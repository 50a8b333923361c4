/*
 * Turns the pointer's press, movement and release into straight strokes, polled once a frame. A
 * press off the interface makes a copy of the line template, held in drawing_; while it is held
 * there, each frame moves its end to the pointer. The release either destroys the copy or hands it
 * to strokes_, so a stroke is in one place or the other.
 */
#include "app/sandbox/SandboxDrawing.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"

namespace linefall {

void SandboxDrawing::Fields(lf::FieldVisitor& v) {
  v("linePrefab", linePrefab);
  v("lineWidth", lineWidth);
  v("lineColor", lineColor);
  v("minLength", minLength);
  v.State("strokes", strokes_);
  v.State("drawing", drawing_);
}

lf::Vector2 SandboxDrawing::OnField(lf::Vector2 p) {
  lf::Camera* camera = lf::Camera::Main();
  if (!camera) return p;
  return camera->ScreenToWorldPoint({p.x, p.y, 0}).XY();
}

std::vector<Line*> SandboxDrawing::Strokes() const {
  std::vector<Line*> live;
  for (const auto& s : strokes_) {
    // A ref can be empty once its line is gone, or still resolve while the line awaits
    // destruction; neither counts as a stroke.
    if (s && !s->Destroying()) live.push_back(s.get());
  }
  return live;
}

void SandboxDrawing::EveryFrame() {
  // Down and up in one frame: a tap, which draws nothing, or the end of one press and the start
  // of the next, which ends one stroke and begins another.
  if (lf::Input::PointerUp() && drawing_) Finish();
  // A stroke starts where the finger went down, though it may have moved on in the same frame.
  const lf::Vector2 press = lf::Input::Current().PressPosition();
  if (lf::Input::PointerDown() && lf::Input::PointerHeld() && !lf::Ui::Current().HitTest(press)) {
    Begin(OnField(press));
  }
  if (drawing_) {
    drawing_->endPosition = OnField(lf::Input::PointerPosition());
    drawing_->UpdatePosition();
  }
}

void SandboxDrawing::Begin(lf::Vector2 at) {
  if (!linePrefab) {
    lf::Log::Error("The sandbox's drawing has no line template");
    return;
  }
  lf::GameObject& copy = gameObject().world()->Instantiate(linePrefab->Root());
  Line* line = copy.GetComponent<Line>();
  if (!line) {
    lf::Log::Error("The sandbox's line template has no Line component");
    gameObject().world()->Destroy(copy);
    return;
  }
  line->Initialise(at, at, lineWidth, lineColor);
  drawing_ = line;
}

void SandboxDrawing::Finish() {
  Line* line = drawing_.get();
  // Emptied before the checks, so a rejected stroke is not still being drawn when the next press
  // comes.
  drawing_ = nullptr;
  line->endPosition = OnField(lf::Input::PointerPosition());
  line->UpdatePosition();
  const lf::Vector2 d = line->endPosition - line->startPosition;
  const bool blocked = lf::Physics::Current()
                           .Linecast(line->startPosition, line->endPosition, line->msck)
                           .has_value();
  // With the default minLength of 0.3, a stroke from (0, 0) to (0.2, 0.2) is about 0.28 long and
  // goes.
  if (d.Magnitude() < minLength || blocked) {
    gameObject().world()->Destroy(line->gameObject());
    return;
  }
  std::erase_if(strokes_, [](const lf::Ref<Line>& s) { return !s; });
  strokes_.push_back(line);
}

void SandboxDrawing::Clear() {
  // The unfinished stroke joins the list so that the loop destroys it too; with drawing_ empty,
  // the coming release finishes nothing.
  if (drawing_) strokes_.push_back(drawing_);
  drawing_ = nullptr;
  for (const auto& s : strokes_) {
    if (s) gameObject().world()->Destroy(s->gameObject());
  }
  strokes_.clear();
}

}  // namespace linefall
