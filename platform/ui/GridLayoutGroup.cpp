/*
 * Gathers the active children, settles the number of columns, optionally fits the grid's own
 * height to its rows, then writes each child's anchors, size and position. Values are compared
 * before they are written, because every setter reports a change and lays out the subtree again.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lf {

void GridLayoutGroup::Arrange() {
  auto* self = RectTransform::Of(&transform());
  if (!self) return;
  std::vector<RectTransform*> cells;
  for (Transform* child : self->Children()) {
    auto* rt = RectTransform::Of(child);
    if (rt && rt->gameObject().ActiveSelf()) cells.push_back(rt);
  }
  const int n = static_cast<int>(cells.size());
  const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
  const float inner = self->Rect().width - padding.left - padding.right;

  int columns = 1;
  // The count is raised to at least 1, since it is a divisor below.
  const int count = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = count;
  } else if (constraint == GridConstraint::FixedRowCount) {
    // Rounds up: 7 cells in 3 rows need (7 + 2) / 3 = 3 columns.
    columns = std::max(1, (n + count - 1) / count);
  } else if (stepX > 0) {
    // The last column has no spacing after it, so one spacing is added before dividing: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit
    // from rounding down to 2.
    columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / stepX)));
  }
  const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  // A grid with fewer cells than columns is aligned by the columns it fills.
  const int used = std::min(columns, std::max(n, 1));

  const float width =
      static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
  const float share = childAlignment == GridAlignment::UpperCenter  ? 0.5f
                      : childAlignment == GridAlignment::UpperRight ? 1.0f
                                                                    : 0.0f;
  const float left = padding.left + (inner - width) * share;

  if (fitHeight) {
    const float height = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    auto* parent = RectTransform::Of(self->Parent());
    // The size delta is what the height has beyond the anchors' span, so the span is taken off the
    // wanted height.
    const float span =
        parent ? parent->Rect().height * (self->AnchorMax().y - self->AnchorMin().y) : 0;
    if (self->SizeDelta().y != height - span) self->SizeDelta({self->SizeDelta().x, height - span});
  }

  const Vector2 corner{0, 1};  // children hang from the grid's upper left corner
  for (int i = 0; i < n; ++i) {
    RectTransform& cell = *cells[i];
    const Vector2 pivot = cell.Pivot();
    const int column = i % columns, row = i / columns;
    // The position is that of the cell's pivot: with pivot 0.5 and cells 100 wide, the first lies
    // 50 right of the left edge. Rows go down, hence the minus signs.
    const Vector2 at{left + static_cast<float>(column) * stepX + pivot.x * cellSize.x,
                     -padding.top - static_cast<float>(row) * stepY - (1 - pivot.y) * cellSize.y};
    if (cell.AnchorMin() != corner) cell.AnchorMin(corner);
    if (cell.AnchorMax() != corner) cell.AnchorMax(corner);
    if (cell.SizeDelta() != cellSize) cell.SizeDelta(cellSize);
    if (cell.AnchoredPosition() != at) cell.AnchoredPosition(at);
  }
}

}  // namespace lf
