// A text label: its string laid out in the object's rectangle in the interface font, at
// `fontSize` canvas units, vertically centred. The painter keeps the rendered text for the label
// until its string or style changes.
#pragma once

#include <string>

#include "platform/object/Field.h"
#include "platform/ui/Graphic.h"

namespace lf {

enum class TextAlignment { Left, Center, Right };

class Text final : public Graphic {
  LF_COMPONENT(Text)

 public:
  Text() { color = Color::Black(); }
  ~Text() override;

  std::string text;
  float fontSize = 48;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = false;  // breaks lines at the rectangle's width

  void Fields(FieldVisitor& v) override {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("alignment", alignment);
    v("wrap", wrap);
    v("raycastTarget", raycastTarget);
  }

 private:
  void Paint(Painter& painter, const GraphicPaint& paint) override;
};

}  // namespace lf

LF_ENUM_NAMES(lf::TextAlignment, "Left", "Center", "Right");
