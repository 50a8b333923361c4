// A slider: a value between minValue and maxValue, shown by a fill that grows from the start
// edge and a handle that sits at the value. The player sets it by pressing and dragging when it
// is interactable. The value is always kept inside [minValue, maxValue].
#pragma once

#include <functional>
#include <vector>

#include "platform/object/Field.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace lf {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
  LF_COMPONENT(Slider)

 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Placed from the value: the fill's end anchor (or a filled Image's fillAmount), and the
  // handle's anchors; both span their parent across the slider's axis.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Called with the new value whenever it changes.
  std::vector<std::function<void(float)>> onValueChanged;

  float Value() const;
  void Value(float value);
  // The value as a fraction from minValue to maxValue.
  float NormalizedValue() const;
  void NormalizedValue(float fraction);

  // Brings the value back within its range (after minValue or maxValue changed, or content set
  // it outside) and places the fill and the handle for it; every layout pass does this.
  void UpdateVisuals();

  void Fields(FieldVisitor& v) override {
    Selectable::Fields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("direction", direction);
    v("value", value_);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
  }

 private:
  float ClampValue(float value) const;
  void SetFromPointer(Vector2 screen);
  void PointerDown(Vector2 screen) override { SetFromPointer(screen); }
  void PointerMove(Vector2 screen, bool) override { SetFromPointer(screen); }
  bool KeepsDrag() const override { return true; }

  float value_ = 0;
};

}  // namespace lf

LF_ENUM_NAMES(lf::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
