/*
 * Plays a button's idle animation as a chain of tweens: a step starts one tween, and its
 * completion callback starts the next step. Step 4 holds the resting value, and its callback
 * begins a new bout through the public method. The values are read again as a step starts, so a
 * change to them takes effect from the next step. A separate coroutine sets an object's active
 * state after a delay.
 */
#include "game/level_objects/ButtonAnimation.h"

#include <array>

#include "platform/object/Field.h"
#include "platform/tween/Tween.h"

LF_ENUM_NAMES(linefall::AnimationType, "ScaleUpDown", "UpDown");

namespace linefall {
namespace {

constexpr int kLastStep = 4;

// A step's length in units of scaleAnimationTime; the last step is the rest.
constexpr std::array<float, kLastStep> kStepLengths{1, 2, 2, 1};

// The table has no entry for step 4, so the rest is picked before the lookup. With t = 0.5 the
// steps last 0.5, 1, 1, 0.5 and then 1 second, a bout of 4 seconds.
float StepLength(int step, float t) {
  return step == kLastStep ? ButtonAnimation::kRestTime : kStepLengths[step] * t;
}

}  // namespace

using lf::Tween;
using lf::Vector3;

void ButtonAnimation::Fields(lf::FieldVisitor& v) {
  v("animationType", animationType);
  v("minAnimationValue", minAnimationValue);
  v("maxAnimationValue", maxAnimationValue);
  v("scaleAnimationTime", scaleAnimationTime);
  v.State("yValue", yValue);
}

void ButtonAnimation::PlayAnimation() {
  switch (animationType) {
    case AnimationType::ScaleUpDown:
      ScaleUpDownAnimation();
      break;
    case AnimationType::UpDown:
      UpDownAnimation();
      break;
  }
}

void ButtonAnimation::ScaleUpDownAnimation() { ScaleStep(0); }

void ButtonAnimation::UpDownAnimation() {
  // Read before step 0, whose target is an offset from it.
  yValue = transform().LocalPosition().y;
  UpDownStep(0);
}

// The tweens move this object's own transform and so end with it; the component's handle guards
// the next step against the component going first.
void ButtonAnimation::ScaleStep(int step) {
  // With 0.9 and 1.1 the targets are 1.1, 0.9, 1.1, 1, 1. They are absolute scales, so a bout ends
  // at scale 1 whatever the object started with.
  const std::array<float, kLastStep + 1> scales{maxAnimationValue, minAnimationValue,
                                                maxAnimationValue, 1, 1};
  Tween::Scale(transform(), Vector3::One() * scales[step], StepLength(step, scaleAnimationTime))
      .OnComplete([self = lf::Ref<ButtonAnimation>(this), step] {
        if (!self || self->Destroying()) return;
        if (step == kLastStep) {
          self->ScaleUpDownAnimation();
        } else {
          self->ScaleStep(step + 1);
        }
      });
}

void ButtonAnimation::UpDownStep(int step) {
  // The minimum is a distance to subtract: from a height of 100, with 5 and 10, the targets are
  // 110, 95, 110, 100, 100.
  const std::array<float, kLastStep + 1> heights{yValue + maxAnimationValue,
                                                 yValue - minAnimationValue,
                                                 yValue + maxAnimationValue, yValue, yValue};
  Tween::LocalMoveY(transform(), heights[step], StepLength(step, scaleAnimationTime))
      .OnComplete([self = lf::Ref<ButtonAnimation>(this), step] {
        if (!self || self->Destroying()) return;
        if (step == kLastStep) {
          self->UpDownAnimation();
        } else {
          self->UpDownStep(step + 1);
        }
      });
}

lf::Routine GameEvents::stateafterdelay(lf::Ref<lf::GameObject> obj, float delay, bool state) {
  co_await lf::Seconds(delay);
  if (obj) obj->SetActive(state);
}

}  // namespace linefall
