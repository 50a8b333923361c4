/*
 * Keeps a number within a range and shows it by moving anchors. The setters, the pointer and the
 * fraction all end in Value(float), which clamps, places the fill and handle, and then calls the
 * listeners. UpdateVisuals can also be called alone; it corrects the stored value without telling
 * the listeners.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lf {
namespace {

bool Vertical(SliderDirection d) {
  return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
float& Axis(Vector2& v, bool vertical) { return vertical ? v.y : v.x; }

}  // namespace

float Slider::ClampValue(float value) const {
  // The range may be given backwards, as from 10 down to 0; Clamp needs the lower bound first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float v = Clamp(value, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::Value() const { return ClampValue(value_); }

void Slider::Value(float value) {
  // Read through the clamp, so a stored value outside the range counts as the bound it is shown
  // at.
  const float before = Value();
  value_ = ClampValue(value);
  UpdateVisuals();
  if (value_ == before) return;
  // A copy, so that a listener may add or remove listeners while the calls run.
  auto listeners = onValueChanged;
  for (auto& call : listeners) call(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero below.
  if (maxValue == minValue) return 0;
  return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::NormalizedValue(float fraction) { Value(Lerp(minValue, maxValue, fraction)); }

void Slider::UpdateVisuals() {
  value_ = ClampValue(value_);
  const bool vertical = Vertical(direction);
  const bool reversed = Reversed(direction);
  const float t = NormalizedValue();
  if (fillRect) {
    Image* image = fillRect->gameObject().GetComponent<Image>();
    if (image && image->imageType == ImageType::Filled) {
      image->fillAmount = t;
    } else {
      Vector2 lo{0, 0}, hi{1, 1};
      if (reversed) {
        // With t = 0.25 a reversed fill spans 0.75 to 1 of its parent, a normal one 0 to 0.25.
        Axis(lo, vertical) = 1 - t;
      } else {
        Axis(hi, vertical) = t;
      }
      if (fillRect->AnchorMin() != lo) fillRect->AnchorMin(lo);
      if (fillRect->AnchorMax() != hi) fillRect->AnchorMax(hi);
    }
  }
  if (handleRect) {
    Vector2 lo{0, 0}, hi{1, 1};
    // Both anchors meet at one point along the axis and stay at 0 and 1 across it.
    Axis(lo, vertical) = Axis(hi, vertical) = reversed ? 1 - t : t;
    if (handleRect->AnchorMin() != lo) handleRect->AnchorMin(lo);
    if (handleRect->AnchorMax() != hi) handleRect->AnchorMax(hi);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  if (!interactable) return;
  // The handle and the fill move within their parents; the slider's own rectangle otherwise.
  RectTransform* area = nullptr;
  if (handleRect) area = RectTransform::Of(handleRect->Parent());
  if (!area && fillRect) area = RectTransform::Of(fillRect->Parent());
  if (!area) area = RectTransform::Of(&transform());
  if (!area) return;
  const bool vertical = Vertical(direction);
  UiRect r = area->Rect();
  Vector2 local = area->InverseTransformPoint({screen.x, screen.y, 0}).XY();
  float span = vertical ? r.height : r.width;
  if (span <= 0) return;
  // For a rectangle from x = -100 with width 200, a pointer at local x = 50 gives 150 / 200 =
  // 0.75; RightToLeft turns that into 0.25. A pointer beyond the ends gives 0 or 1.
  float t = Clamp01(((vertical ? local.y - r.y : local.x - r.x)) / span);
  NormalizedValue(Reversed(direction) ? 1 - t : t);
}

}  // namespace lf
