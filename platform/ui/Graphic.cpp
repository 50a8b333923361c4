/*
 * Finds a graphic's rectangle and fades its alpha through a tween bound to the graphic, whose
 * callbacks hold it by reference.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace lf {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(&transform()); }

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
  return Tween::Alpha(
      graphic, [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; },
      alpha, duration);
}

}  // namespace lf
