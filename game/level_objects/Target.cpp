/*
 * Keeps the target moving and brings a hidden one out when the ball touches a switch. Target picks
 * an animation on its first frame, and each of the three restarts itself from its last tween's
 * completion. RevealTarget draws an outline where the hidden target sits, activates the target on
 * contact, and removes the outline from its frame update. Switches that share a TargetObject also
 * share one outline, held by the switch that drew it.
 */
#include "game/level_objects/Target.h"

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/Contact.h"
#include "platform/random/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

LF_ENUM_NAMES(linefall::TargetAnimationType, "ScaleUpDown", "UpDown", "Rotate");

namespace linefall {
namespace {

constexpr const char* kOutlineName = "TargetOutline";

}  // namespace

using lf::Tween;
using lf::Vector3;

void Target::Fields(lf::FieldVisitor& v) { v.State("targetAnimationType", targetAnimationType); }

void Target::FirstFrame() {
  // The cast needs a value of 0, 1 or 2, so the count has to grow with the enum, and PlayAnimation
  // needs a case for each value.
  targetAnimationType =
      static_cast<TargetAnimationType>(lf::Random::Range(0, kTargetAnimationTypeCount));
  PlayAnimation();
}

void Target::PlayAnimation() {
  switch (targetAnimationType) {
    case TargetAnimationType::ScaleUpDown:
      ScaleUpDownAnimation();
      break;
    case TargetAnimationType::UpDown:
      UpDownAnimation();
      break;
    case TargetAnimationType::Rotate:
      RotateAnimation();
      break;
  }
}

// Each step starts from the previous one's completion. Once the ball has removed this component
// no further step starts; the one running goes on until the object itself goes.
void Target::ScaleUpDownAnimation() {
  lf::Transform& t = transform();
  // Shrinks to 0.5 in 0.25 seconds, then grows to 0.7 in 0.5 seconds, so a full pulse takes 0.75
  // seconds.
  Tween::Scale(t, Vector3::One() * kSmallestScale, scaleAnimationTime)
      .OnComplete([self = lf::Ref<Target>(this), &t] {
        if (!self || self->Destroying()) return;
        Tween::Scale(t, Vector3::One() * maxAnimationValue, 2 * scaleAnimationTime)
            .OnComplete([self] {
              if (self && !self->Destroying()) self->ScaleUpDownAnimation();
            });
      });
}

void Target::UpDownAnimation() {
  lf::Transform& t = transform();
  // Read again each cycle, which is stable because the last move ends at this height. From y = 2
  // the target goes to 2.5, down to 1.5 and back to 2 in one second.
  yValue = t.LocalPosition().y;
  Tween::LocalMoveY(t, yValue + kRise, scaleAnimationTime)
      .OnComplete([self = lf::Ref<Target>(this), &t] {
        if (!self || self->Destroying()) return;
        Tween::LocalMoveY(t, self->yValue - minAnimationValue, 2 * scaleAnimationTime)
            .OnComplete([self, &t] {
              if (!self || self->Destroying()) return;
              Tween::LocalMoveY(t, self->yValue, scaleAnimationTime).OnComplete([self] {
                if (self && !self->Destroying()) self->UpDownAnimation();
              });
            });
      });
}

void Target::RotateAnimation() {
  lf::Transform& t = transform();
  // Only the first swing starts from the layout's rotation; later ones cover the 90 degrees
  // between -45 and 45 in two seconds.
  Tween::LocalRotate(t, {0, 0, kSwingAngle}, kSwingTime)
      .OnComplete([self = lf::Ref<Target>(this), &t] {
        if (!self || self->Destroying()) return;
        Tween::LocalRotate(t, {0, 0, -kSwingAngle}, kSwingTime).OnComplete([self] {
          if (self && !self->Destroying()) self->RotateAnimation();
        });
      });
}

void RevealTarget::Fields(lf::FieldVisitor& v) {
  v("TargetObject", TargetObject);
  v("outline", outline);
}

void RevealTarget::FirstFrame() {
  // A target that is already out needs no outline.
  if (!TargetObject || TargetObject->ActiveSelf() || !outline) return;
  const Target* target = TargetObject->GetComponentInChildren<Target>(true);
  if (!target) return;
  lf::World& world = *gameObject().world();
  for (const RevealTarget* other : world.FindObjectsOfType<RevealTarget>()) {
    // Another switch has drawn this target's outline, so a second one would only lie on top of it.
    if (other->outline_ && other->TargetObject.get() == TargetObject.get()) return;
  }
  // The outline goes under the target's parent, because a child of the inactive TargetObject would
  // stay hidden with it.
  lf::GameObject& o = world.CreateObject(kOutlineName, TargetObject->transform().Parent());
  auto& renderer = o.AddComponent<lf::SpriteRenderer>();
  renderer.sprite = outline;
  renderer.sortingOrder = 2;
  o.transform().Position(target->transform().Position());
  // The target's overall scale is used as a local one, so the sizes match while the parent's scale
  // is one.
  o.transform().LocalScale(target->transform().LossyScale());
  outline_ = &o;
}

void RevealTarget::EveryFrame() {
  // Whichever switch brought the target out, its outline goes.
  if (outline_ && TargetObject && TargetObject->ActiveSelf()) {
    outline_->world()->Destroy(*outline_);
    // Cleared so that the outline is destroyed once and not again on the next frame.
    outline_ = nullptr;
  }
}

void RevealTarget::OnContactBegin(const lf::Contact& contact) {
  if (contact.gameObject().Name().find("Ball") == std::string::npos) return;
  // The outline is left to EveryFrame, since the switch that was touched may not be the one that
  // drew it.
  if (TargetObject) TargetObject->SetActive(true);
}

}  // namespace linefall
