/*
 * Each frame first drops the current stroke if the board has closed, then plays the pointer events
 * in order: a press asks the factory for a line, a move drags its end, a lift judges it. The
 * drawnLine reference ties these steps together; while it is null, moves and lifts do nothing.
 * Kept lines are reached through the factory's record, which undo, clearing and counting work
 * from.
 */
#include "game/drawing/LineDemo.h"

#include "game/audio/SoundManager.h"
#include "game/core/Board.h"
#include "game/level_objects/BoardScaler.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"

namespace linefall {

void LineDemo::Fields(lf::FieldVisitor& v) {
  v("lineFactory", lineFactory);
  v.State("drawnLine", drawnLine);
  v.State("overlapeed", overlapeed);
}

lf::Vector2 LineDemo::OnField(lf::Vector2 screen) {
  lf::Camera* camera = lf::Camera::Main();
  if (!camera) return screen;
  lf::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

bool LineDemo::StartsStroke(lf::Vector2 screen) const {
  const Board* board = world().Service<Board>();
  if (!board || !board->StrokesOpen() || !OnBoard(world(), screen)) return false;
  lf::Graphic* over = lf::Ui::Current().HitTest(screen);
  if (!over) return true;
  const lf::GameObject* tapToStart = board->StrokeStartingControl();
  // The climb towards the root lets a label inside the tap to start count as that control. With no
  // such control the pointer is null and matches no object, so whatever interface was hit refuses
  // the stroke.
  for (lf::Transform* t = &over->transform(); t; t = t->Parent()) {
    if (&t->gameObject() == tapToStart) return true;
  }
  return false;
}

void LineDemo::EveryFrame() {
  const Board* board = world().Service<Board>();
  // A missing board counts as a closed one. This runs before the events, so a lift in the same
  // frame cannot keep the stroke.
  if (drawnLine && !(board && board->StrokesOpen())) {
    // A panel came up under the finger: the stroke in progress goes with it.
    drawnLine->gameObject().world()->Destroy(drawnLine->gameObject());
    drawnLine = nullptr;
  }
  for (const lf::Input::PointerEvent& e : lf::Input::PointerEvents()) {
    switch (e.action) {
      case lf::Input::PointerAction::Down:
        Begin(e.position);
        break;
      case lf::Input::PointerAction::Move:
        Follow(e.position);
        break;
      case lf::Input::PointerAction::Up:
        // The finger may lift at a new point, so the end moves there before the verdict.
        Follow(e.position);
        if (drawnLine) Judge(*drawnLine);
        drawnLine = nullptr;
        break;
    }
  }
  // After a lift drawnLine is null, so Judge's verdict stands until another stroke begins.
  if (drawnLine) overlapeed = drawnLine->Blocked();
}

void LineDemo::Begin(lf::Vector2 screen) {
  drawnLine = nullptr;
  if (!lineFactory || !StartsStroke(screen)) return;
  const lf::Vector2 p = OnField(screen);
  // Both ends start at the press, so the line has no length until the first move. The factory may
  // return null, which the later steps check for.
  drawnLine = lineFactory->GetLine(p, p, kWidth, lineFactory->Ink());
}

void LineDemo::Follow(lf::Vector2 screen) {
  if (!drawnLine) return;
  drawnLine->endPosition = OnField(screen);
  drawnLine->UpdatePosition();
  drawnLine->SolidUnlessCrossing();
}

void LineDemo::Judge(Line& line) {
  overlapeed = line.Blocked();
  // Length is tested first, so a tap that lands on an obstacle vanishes without the rejection
  // shake or sound.
  if (TooShort(line)) {
    line.gameObject().world()->Destroy(line.gameObject());  // a tap, not a stroke
  } else if (overlapeed) {
    line.Reject();
    PlaySound(world(), SFXType::StrokeRejected);
  } else {
    PlaySound(world(), SFXType::StrokeKept);
  }
}

bool LineDemo::TooShort(const Line& line) {
  lf::Vector2 d = line.endPosition - line.startPosition;
  // Squares are compared to spare a root. At width 0.1, a drag of 0.06 by 0.06 gives 0.0072, below
  // 0.01, and is dropped; 0.08 by 0.08 gives 0.0128 and passes.
  return d.x * d.x + d.y * d.y < line.lineWidth * line.lineWidth;
}

void LineDemo::Clear() {
  if (!lineFactory) return;
  for (Line* line : lineFactory->GetActive()) line->gameObject().SetActive(false);
}

bool LineDemo::Undo() { return lineFactory && lineFactory->RemoveLast(drawnLine.get()); }

int LineDemo::KeptStrokes() const {
  if (!lineFactory) return 0;
  int count = 0;
  for (Line* line : lineFactory->GetActive()) {
    // A rejected line stays active while it fades, and one being destroyed may still be listed, so
    // neither may count as kept.
    count +=
        line != drawnLine.get() && !line->gameObject().Destroying() && !line->Rejected() ? 1 : 0;
  }
  return count;
}

}  // namespace linefall
