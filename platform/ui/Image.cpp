/*
 * Draws an image by narrowing the laid-out rectangle in the object's own space, first to the
 * sprite's proportions and then to the filled part, and only then mapping it to screen pixels. The
 * order matters: the fill is a fraction of the fitted picture, not of the whole rectangle. A
 * sprite goes to the painter with centre, size and rotation; a plain colour becomes a rectangle or
 * two triangles.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace lf {

void Image::Paint(Painter& painter, const GraphicPaint& paint) {
  RectTransform& rt = *rectTransform();
  Color c = Tinted(color, paint.tint);
  UiRect area = paint.rect;
  if (c.a <= 0 || area.width <= 0 || area.height <= 0) return;

  if (preserveAspect && sprite && sprite->widthPx > 0 && sprite->heightPx > 0) {
    float aspect = static_cast<float>(sprite->widthPx) / static_cast<float>(sprite->heightPx);
    Vector2 centre = area.Center();
    // A 300 by 100 area is wider than a sprite of aspect 2, so its width becomes 200 and the
    // picture stays centred.
    if (area.width / area.height > aspect) {
      area.width = area.height * aspect;
    } else {
      area.height = area.width / aspect;
    }
    area.x = centre.x - area.width / 2;
    area.y = centre.y - area.height / 2;
  }

  // The shown part of the picture: u left to right, v top to bottom.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  const bool filled = imageType == ImageType::Filled;
  if (filled) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 0) {
        u1 = f;
      } else {
        // The picture and the area are cut alike, so the visible part is not squeezed: at 0.25 of
        // a 200 wide area, u runs from 0.75 to 1 and the area is the last 50 units.
        u0 = 1 - f;
        area.x += area.width * (1 - f);
      }
      area.width *= f;
    } else {
      if (fillOrigin == 0) {
        v0 = 1 - f;
      } else {
        v1 = f;
        area.y += area.height * (1 - f);
      }
      area.height *= f;
    }
  }

  const Vector3 lossy = rt.LossyScale();
  const float rotation = rt.Rotation();
  const Vector2 centre = rt.TransformPoint(area.Center()).XY();
  const Vector2 size{area.width * std::abs(lossy.x), area.height * std::abs(lossy.y)};

  if (sprite) {
    if (filled) {
      painter.DrawSpritePart(*sprite, u0, v0, u1, v1, centre, size, rotation, c);
    } else {
      // The canvas root turns y over; a picture comes out mirrored only when something under
      // it is mirrored again.
      painter.DrawSprite(*sprite, centre, size, rotation, c, lossy.x<0, lossy.y> 0);
    }
    return;
  }
  // FillRect takes no angle, so it serves only turns within 0.01 degrees of a full one; others are
  // drawn from their transformed corners.
  const float turned = std::fmod(std::abs(rotation), 360.0f);
  if (turned < 0.01f || turned > 359.99f) {
    painter.FillRect({centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, c);
    return;
  }
  Vector2 a = rt.TransformPoint(area.Min()).XY();
  Vector2 b = rt.TransformPoint({area.x, area.y + area.height}).XY();
  Vector2 d = rt.TransformPoint(area.Max()).XY();
  Vector2 e = rt.TransformPoint({area.x + area.width, area.y}).XY();
  painter.DrawTriangles({{a, c}, {b, c}, {d, c}, {a, c}, {d, c}, {e, c}});
}

}  // namespace lf
