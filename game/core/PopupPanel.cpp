/*
 * Shows and hides a panel by tweening the scale of its first child, which must exist, while the
 * panel itself is only switched on before growing and off after shrinking.
 */
#include "game/core/PopupPanel.h"

#include "platform/tween/Tween.h"

namespace linefall {
namespace {
constexpr float kOvershoot = 1.1f;
}

using lf::Tween;
using lf::Vector3;

void ShowPanel(lf::GameObject& panel, const PanelTimes& times,
               const std::function<void()>& beforeShow) {
  if (beforeShow) beforeShow();
  lf::Transform& box = panel.transform().GetChild(0);
  panel.SetActive(true);
  Tween::Scale(box, Vector3::Zero(), 0);
  // Settling starts only once the growth completes. The times are copied because the caller's
  // object may be gone by then.
  Tween::Scale(box, Vector3::One() * kOvershoot, times.grow).OnComplete([&box, times] {
    Tween::Scale(box, Vector3::One(), times.settle);
  });
}

void HidePanel(lf::GameObject& panel, const PanelTimes& times, std::function<void()> afterHide) {
  lf::Transform& box = panel.transform().GetChild(0);
  // The tween lives no longer than the box, which lives no longer than the panel.
  Tween::Scale(box, Vector3::Zero(), times.shrink)
      .OnComplete([&panel, afterHide = std::move(afterHide)] {
        // The panel goes inactive before the callback, so a callback that shows it again is not
        // undone.
        panel.SetActive(false);
        if (afterHide) afterHide();
      });
}

void SetPanel(lf::GameObject& panel, bool value, const PanelTimes& times) {
  if (value) {
    ShowPanel(panel, times);
  } else {
    HidePanel(panel, times);
  }
}

}  // namespace linefall
