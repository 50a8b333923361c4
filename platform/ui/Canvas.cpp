/*
 * Works out how many pixels a canvas unit takes from the current video size, and from that the
 * canvas's size in units.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/render/Video.h"
#include "platform/ui/RectTransform.h"

namespace lf {

Vector2 Canvas::ScreenSize() {
  const Video* video = Video::Active();
  if (!video) return kReferenceResolution;
  return {static_cast<float>(video->Width()), static_cast<float>(video->Height())};
}

float Canvas::ScaleFactor() const {
  Vector2 screen = ScreenSize();
  float byWidth = screen.x / kReferenceResolution.x;
  float byHeight = screen.y / kReferenceResolution.y;
  if (scaleMode == CanvasScaleMode::Expand) return std::min(byWidth, byHeight);
  float m = Clamp01(match);
  // Ratios of 1 and 4 with a match of 0.5 give 2, not the plain average of 2.5.
  return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), m));
}

void Canvas::OnActivate() {
  if (auto* rt = RectTransform::Of(&transform()); rt && rt->IsCanvasRoot()) {
    rt->ApplyLayout();
  }
}

Vector2 Canvas::Size() const {
  Vector2 screen = ScreenSize();
  // On a 1080x2400 screen Expand takes min(1, 1.25) = 1, so the canvas is 1080x2400 units.
  float k = ScaleFactor();
  return {screen.x / k, screen.y / k};
}

}  // namespace lf
