// The one animation of every pop-up: showing grows the panel's box (its first child) from
// nothing to 110% and settles it at 100%; hiding shrinks it to nothing and then deactivates the
// panel. The panel object itself is never scaled. No tween is stopped before new ones start, so
// a show during a hide is still followed by the hide's deactivation.
#pragma once

#include <functional>

#include "platform/object/GameObject.h"

namespace linefall {

struct PanelTimes {
  float grow;    // to the overshoot scale
  float settle;  // from the overshoot scale to 1
  float shrink;  // to nothing, when hiding
};

// `beforeShow` runs first of all (the gameplay variant freezes the ball there); `afterHide` runs
// once the panel has been deactivated.
void ShowPanel(lf::GameObject& panel, const PanelTimes& times,
               const std::function<void()>& beforeShow = {});
void HidePanel(lf::GameObject& panel, const PanelTimes& times,
               std::function<void()> afterHide = {});

// Writes a panel property: true shows, false hides.
void SetPanel(lf::GameObject& panel, bool value, const PanelTimes& times);

}  // namespace linefall
