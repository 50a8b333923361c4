// Idle animations that draw the eye to a button: a pulse in size or a bob up and down, each bout
// ending where it began and followed by a second's rest, repeated for as long as the object lives.
// Also the two marker components buttonAnim and Draw, and GameEvents' delayed show-or-hide.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"

namespace linefall {

enum class AnimationType { ScaleUpDown = 0, UpDown = 1 };

class ButtonAnimation final : public lf::Behaviour {
  LF_COMPONENT(ButtonAnimation)

 public:
  // The rest that closes every bout, seconds.
  static constexpr float kRestTime = 1.0f;

  AnimationType animationType = AnimationType::ScaleUpDown;
  // ScaleUpDown: the smallest and largest scale. UpDown: the distance below and above the rest
  // height, local units.
  float minAnimationValue = 0;
  float maxAnimationValue = 0;
  // The first and last steps' length; the middle two take twice as long. Seconds.
  float scaleAnimationTime = 0;
  // The rest height of the bout in progress (UpDown).
  float yValue = 0;

  // Starts the bout of animationType; a value outside the enumeration starts nothing.
  void PlayAnimation();
  void ScaleUpDownAnimation();
  void UpDownAnimation();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { PlayAnimation(); }
  // Step `step` (0 to 4) of a bout; each step reads the values when it starts.
  void ScaleStep(int step);
  void UpDownStep(int step);
};

// A marker with no fields and no behaviour.
class buttonAnim final : public lf::Behaviour {
  LF_COMPONENT(buttonAnim)
};

// A marker with no fields and no behaviour.
class Draw final : public lf::Behaviour {
  LF_COMPONENT(Draw)
};

class GameEvents final : public lf::Behaviour {
  LF_COMPONENT(GameEvents)

 public:
  // Waits `delay` seconds of game time, then shows `obj` (state true) or hides it. Started on a
  // component's StartRoutine; nothing happens when `obj` is gone by then.
  static lf::Routine stateafterdelay(lf::Ref<lf::GameObject> obj, float delay, bool state);
};

}  // namespace linefall
