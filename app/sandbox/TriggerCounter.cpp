/*
 * Counts trigger enters and runs one restartable colour fade, with flash_ as the blend between the
 * resting colour and the flash.
 */
#include "app/sandbox/TriggerCounter.h"

#include "platform/object/GameObject.h"

namespace linefall {

void TriggerCounter::Fields(lf::FieldVisitor& v) {
  v("counterText", counterText);
  v("label", label);
  v("flashColor", flashColor);
  v("flashTime", flashTime);
  v.State("count", count_);
}

void TriggerCounter::OnCreate() {
  renderer_ = GetComponent<lf::SpriteRenderer>();
  // Read once, before any flash, so an enter during a fade can't take a half-faded colour for the
  // resting one.
  if (renderer_) restColor_ = renderer_->color;
}

void TriggerCounter::OnTriggerEnter(lf::Collider2D&) {
  ++count_;
  Show();
  if (!renderer_) return;
  // Ends a fade still running, or two would write the colour at once.
  fade_.Kill();
  flash_ = 1;
  renderer_->color = flashColor;
  fade_ = lf::Tween::Float(
      *this, [this] { return flash_; },
      [this](float f) {
        flash_ = f;
        if (renderer_) renderer_->color = lf::Color::Lerp(restColor_, flashColor, f);
      },
      0, flashTime);
}

void TriggerCounter::Show() {
  if (counterText) counterText->text = label + " " + std::to_string(count_);
}

}  // namespace linefall
