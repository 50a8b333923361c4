// An image: a sprite (or, without one, a solid colour) stretched over the object's rectangle,
// tinted by its colour. A filled image shows only `fillAmount` of itself along one axis (bars).
#pragma once

#include "platform/object/Field.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace lf {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image final : public Graphic {
  LF_COMPONENT(Image)

 public:
  const Sprite* sprite = nullptr;
  ImageType imageType = ImageType::Simple;  // "imageType" in content: "type" names the component
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: fills from the left (bottom), 1: from the right (top)
  float fillAmount = 1;
  bool preserveAspect = false;  // fits the sprite's proportions inside the rectangle

  void Fields(FieldVisitor& v) override {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("imageType", imageType);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
  }

 private:
  void Paint(Painter& painter, const GraphicPaint& paint) override;
};

}  // namespace lf

LF_ENUM_NAMES(lf::ImageType, "Simple", "Filled");
LF_ENUM_NAMES(lf::FillMethod, "Horizontal", "Vertical");
