#include "game/drawing/LineDemo.h"

#include "game/audio/SoundManager.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"

namespace linefall {

void LineDemo::Fields(lf::FieldVisitor& v) {
  v("lineFactory", lineFactory);
  v.State("drawnLine", drawnLine);
  v.State("overlapeed", overlapeed);
}

lf::Vector2 LineDemo::PointerOnField() {
  lf::Vector2 p = lf::Input::PointerPosition();
  lf::Camera* camera = lf::Camera::Main();
  if (!camera) return p;
  lf::Vector3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
  return {world.x, world.y};
}

void LineDemo::EveryFrame() {
  GamePlayUIManager* game = GamePlayUIManager::Instance.get();
  bool open = game && game->DrawingOpen();
  if (!open) {
    if (drawnLine) drawnLine->gameObject().world()->Destroy(drawnLine->gameObject());
    if (lf::Input::PointerDown()) {
      downBeforeStart_.reset();
      if (game && !game->IsGameStarted) downBeforeStart_ = PointerOnField();
    }
    return;
  }
  if (lf::Input::PointerUp() && !drawnLine && downBeforeStart_) {
    StrokeFromBeforeTheStart();
    return;
  }
  downBeforeStart_.reset();
  if (lf::Input::PointerDown()) {
    lf::Vector2 p = PointerOnField();
    drawnLine = lineFactory ? lineFactory->GetLine(p, p, kWidth, LineFactory::Ink()) : nullptr;
  } else if (lf::Input::PointerUp()) {
    if (drawnLine) Judge(*drawnLine);
    drawnLine = nullptr;
  }
  if (drawnLine) {
    drawnLine->endPosition = PointerOnField();
    drawnLine->UpdatePosition();
    overlapeed = drawnLine->Blocked();
  }
}

void LineDemo::StrokeFromBeforeTheStart() {
  lf::Vector2 from = *downBeforeStart_;
  downBeforeStart_.reset();
  if (!lineFactory) return;
  Line* line = lineFactory->GetLine(from, PointerOnField(), kWidth, LineFactory::Ink());
  if (!line) return;
  Judge(*line);
}

void LineDemo::Judge(Line& line) {
  overlapeed = line.Blocked();
  if (TooShort(line) && !overlapeed) {
    line.gameObject().world()->Destroy(line.gameObject());  // a tap, not a stroke
  } else if (overlapeed) {
    line.Reject();
    Sound(SFXType::StrokeRejected);
  } else {
    Sound(SFXType::StrokeKept);
  }
}

void LineDemo::Sound(SFXType type) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFXSound(type);
}

bool LineDemo::TooShort(const Line& line) {
  lf::Vector2 d = line.endPosition - line.startPosition;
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
    count +=
        line != drawnLine.get() && !line->gameObject().Destroying() && !line->Rejected() ? 1 : 0;
  }
  return count;
}

}  // namespace linefall
