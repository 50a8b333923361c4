/*
 * Shows a level's note once and takes it down again. LevelShown looks the text up, records it as
 * seen, places the card at the height FreestBand picks and starts Show, the routine that hides the
 * card at the first stroke, at the win or when the time is up. The layout must already be placed,
 * since the height is measured from its ball, targets and stars.
 */
#include "game/gameplay/IntroNote.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Star.h"
#include "game/level_objects/Target.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/time/Time.h"

namespace linefall {

void IntroNote::Fields(lf::FieldVisitor& v) {
  v("notes", notes);
  v("card", card);
  v("label", label);
  v("bands", bands);
  v.State("Showing", Showing());
}

bool IntroNote::Showing() const { return card && card->ActiveSelf(); }

bool IntroNote::Seen(int level) { return lf::Store::Main().GetInt(Key(level)) == 1; }

void IntroNote::LevelShown(int level) {
  const std::string text = notes ? notes->For(level) : std::string();
  // These tests come before the store is written, so a level without text, or a scene without the
  // card or label, does not use up its one showing.
  if (text.empty() || Seen(level) || !card || !label) return;
  lf::Store& store = lf::Store::Main();
  store.SetInt(Key(level), 1);
  store.Save();
  label->text = text;
  if (lf::Camera* camera = lf::Camera::Main()) {
    // Interface objects are placed in screen pixels.
    const lf::Vector3 at = camera->WorldToScreenPoint({0, FreestBand(), 0});
    lf::Transform& t = card->transform();
    t.Position({t.Position().x, at.y, t.Position().z});
  }
  card->SetActive(true);
  // A countdown still running from an earlier note would otherwise hide this one too soon.
  routine_.Stop();
  routine_ = StartRoutine(Show());
}

float IntroNote::FreestBand() const {
  // Under the card nothing the player aims at (the ball's start, the target), and, where a band
  // allows it, no star; past this far from the card's middle a point is clear of it.
  constexpr float kClear = 1.3f;
  std::vector<float> aimedAt, stars;
  if (const auto* ball = world().Service<BallScript>())
    aimedAt.push_back(ball->transform().Position().y);
  lf::World& world = *gameObject().world();
  for (const Target* target : world.FindObjectsOfType<Target>(true)) {
    aimedAt.push_back(target->transform().Position().y);
  }
  for (const Star* star : world.FindObjectsOfType<Star>()) {
    stars.push_back(star->transform().Position().y);
  }
  const auto nearest = [](float band, const std::vector<float>& ys) {
    float out = std::numeric_limits<float>::max();
    for (float y : ys) out = std::min(out, std::abs(band - y));
    return out;
  };
  // With no bands the note stands at height 0.
  float best = bands.empty() ? 0 : bands.front();
  std::pair<float, float> bestScore{-1, -1};
  for (float band : bands) {
    // Pairs compare by their first value, then the second. Capping the first at kClear makes all
    // clear bands tie, so the distance to the stars decides. With the ball at 4, a target at -4
    // and a star at 2, band -1.6 scores (1.3, 3.6) and -6.4 scores (1.3, 8.4), which wins.
    const std::pair<float, float> score{std::min(nearest(band, aimedAt), kClear),
                                        nearest(band, stars)};
    // On a full tie the earlier band stays, so with no stars the first clear one is taken.
    if (score > bestScore) {
      bestScore = score;
      best = band;
    }
  }
  return best;
}

lf::Routine IntroNote::Show() {
  for (double shown = 0; shown < SHOW_TIME; shown += lf::Time::DeltaTime()) {
    co_await lf::NextFrame();
    const LineDemo* drawing = world().Service<LineDemo>();
    const bool stroked = drawing && (drawing->drawnLine || drawing->KeptStrokes() > 0);
    const GamePlayUIManager* game = world().Service<GamePlayUIManager>();
    if (stroked || (game && game->WinPanel())) break;
  }
  if (card) card->SetActive(false);
}

}  // namespace linefall
