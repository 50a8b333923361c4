// Graphics: what an interface object shows (an image or a text) over its rectangle. A graphic
// that is a raycast target takes the touches that land on it, whether or not it is pressable:
// a panel's backdrop so keeps presses from the buttons behind it.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/UiRect.h"

namespace lf {

class Painter;
class RectTransform;
class Tween;

// How the interface draws one graphic this frame.
struct GraphicPaint {
  UiRect rect;                  // the object's rectangle, as laid out
  Color tint = Color::White();  // a button's pressed or disabled look, multiplied in
  float canvasScale = 1;        // screen pixels per canvas unit
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // None when the object has a plain transform (it is then neither drawn nor hit).
  RectTransform* rectTransform() const;

 protected:
  friend class Ui;
  virtual void Paint(Painter& painter, const GraphicPaint& paint) = 0;
};

inline Color Tinted(Color c, Color tint) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// Fades the graphic's alpha (an Image or a Text) to `alpha`.
Tween FadeTo(Graphic& graphic, float alpha, float duration);

}  // namespace lf
