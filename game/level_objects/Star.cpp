/*
 * Runs a star from its first frame to its removal. The stored value under its key decides the
 * start: 1 leaves an inert outline, anything else starts the blink. Blink and FadeInOut then keep
 * each other going through fade completions. The ball's touch records the star and shrinks it
 * away.
 */
#include "game/level_objects/Star.h"

#include "game/audio/SoundManager.h"
#include "game/core/Board.h"
#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace linefall {
namespace {

// The blink: three dips and back, then a hold at full opacity.
constexpr float kSteps[] = {Star::kDimmest, 1, Star::kDimmest, 1, Star::kDimmest, 1};

}  // namespace

void Star::Fields(lf::FieldVisitor& v) {
  v.State("randomTime", randomTime);
  v.State("randomWaitTime", randomWaitTime);
  v.State("objName", objName);
  v("bankedSprite", bankedSprite);
  v.State("Banked", banked_);
}

void Star::FirstFrame() {
  int level = GameRun::Of(world()).level;
  // The key is the level index followed by the object's name, such as "4Star2" for Star2 in level
  // 4. Renaming the object would cut it off from its stored value.
  objName = std::to_string(level) + gameObject().Name();
  if (Constance::GetStarValue(objName) == 1) {
    banked_ = true;
    if (auto* collider = GetComponent<lf::Collider2D>()) collider->Enabled(false);
    if (auto* renderer = GetComponent<lf::SpriteRenderer>()) {
      if (bankedSprite) renderer->sprite = bankedSprite;
    }
    return;
  }
  randomTime = lf::Random::Range(0.2f, 0.4f);
  // The hold is drawn from integers, so it lasts whole seconds.
  randomWaitTime = static_cast<float>(lf::Random::Range(1, 3));
  FadeInOut();
}

void Star::FadeInOut() { Blink(0); }

void Star::Blink(int step) {
  auto* renderer = GetComponent<lf::SpriteRenderer>();
  if (!renderer) return;
  // Each fade starts when the one before completes; the fades go with the star.
  if (step < static_cast<int>(std::size(kSteps))) {
    // With randomTime at 0.3 the six fades take 1.8 seconds before the hold.
    lf::FadeTo(*renderer, kSteps[step], randomTime).OnComplete([self = lf::Ref<Star>(this), step] {
      if (self) self->Blink(step + 1);
    });
  } else {
    // The star is already at full opacity, so this fade shows no change and serves as the hold's
    // timer.
    lf::FadeTo(*renderer, 1, randomWaitTime).OnComplete([self = lf::Ref<Star>(this)] {
      if (self) self->FadeInOut();
    });
  }
}

void Star::OnTriggerEnter(lf::Collider2D& other) {
  if (other.gameObject().Name().find("Ball") == std::string::npos) return;
  PlaySound(world(), SFXType::StarCollect);
  Board* board = world().Service<Board>();
  // Off before the shrink begins, so the ball cannot enter again and count the star twice.
  if (auto* collider = GetComponent<lf::Collider2D>()) collider->Enabled(false);
  if (board) {
    board->StarTaken(objName, transform().Position());
  } else {
    Constance::SetStarValue(objName, 1);
  }
  lf::GameObject& star = gameObject();
  lf::Tween::Scale(transform(), lf::Vector3::Zero(), kShrinkTime).OnComplete([&star] {
    star.world()->Destroy(star);
  });
}

}  // namespace linefall
