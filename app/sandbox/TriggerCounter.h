// A trigger area that counts what enters it: every enter adds one to the count, shows it in
// counterText after the label, and flashes the area's sprite in flashColor, fading back to its
// own colour over flashTime seconds.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace linefall {

class TriggerCounter final : public lf::Behaviour {
  LF_COMPONENT(TriggerCounter)

 public:
  lf::Ref<lf::Text> counterText;
  std::string label = "HITS";
  lf::Color flashColor{1, 0.769f, 0.239f, 1};
  float flashTime = 0.6f;

  int Count() const { return count_; }

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override { Show(); }
  void OnTriggerEnter(lf::Collider2D& other) override;
  void Show();

  lf::Ref<lf::SpriteRenderer> renderer_;
  lf::Color restColor_;
  float flash_ = 0;  // 1 at the enter, 0 at rest
  lf::Tween fade_;
  int count_ = 0;
};

}  // namespace linefall
