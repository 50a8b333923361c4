// The first screen of a launch: while the loading bar runs up to full (its percentage printed
// beside it, a ball turning above), nothing else happens; once full it waits briefly, then hands
// over to home.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace linefall {

class SplashSceneUIManager final : public lf::Behaviour {
  LF_COMPONENT(SplashSceneUIManager)

 public:
  static constexpr float kFull = 6;
  // Where the bar starts: one step below the nearest single-precision value of 0.456.
  static constexpr float kStart = 0.45599997f;
  static constexpr float kHold = 2.5f;

  lf::Ref<lf::Slider> _slider;
  lf::Ref<lf::Transform> ball;
  lf::Ref<lf::Text> progressText;
  float time = 0;   // the bar's full value and its fill rate per second
  float timer = 0;  // the current fill

  void ShowProgressStatus(float value);
  lf::Routine Splash();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnActivate() override;
  void OnDeactivate() override;
  void FirstFrame() override;
};

}  // namespace linefall
