#include "platform/ui/Text.h"

#include "platform/render/Painter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace lf {

Text::~Text() {
  if (Ui* ui = Ui::Running()) ui->ForgetText(this);
}

void Text::Paint(Painter& painter, const GraphicPaint& paint) {
  RectTransform& rt = *rectTransform();
  Color c = Tinted(color, paint.tint);
  if (text.empty() || c.a <= 0) return;

  TextStyle style;
  style.sizePx = fontSize * paint.canvasScale;
  style.color = c;
  style.align = alignment == TextAlignment::Left    ? TextAlign::Left
                : alignment == TextAlignment::Right ? TextAlign::Right
                                                    : TextAlign::Center;
  style.wrap = wrap;

  // The box and the font size follow the canvas only; the object's own scale is handed over
  // apart, so that a pulsing label does not render its text afresh every frame.
  const float k = paint.canvasScale;
  const UiRect area = paint.rect;
  const Vector2 centre = rt.TransformPoint(area.Center()).XY();
  const Vector2 size = area.Size() * k;
  const Vector3 lossy = rt.LossyScale();
  painter.DrawText(this, text, style,
                   {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, rt.Rotation(),
                   {lossy.x / k, -lossy.y / k});
}

}  // namespace lf
