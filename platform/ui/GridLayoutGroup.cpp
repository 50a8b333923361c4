/*
 * Lays the grid out in one pass: the active children are gathered, the column count is settled,
 * then a cursor walks down from the top edge and gives each child a header row or a cell.
 * Placement goes through the children's RectTransform setters, which move them at once. A fitted
 * height is written last, because it depends on the lowest edge reached.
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
  std::vector<RectTransform*> children;
  for (Transform* child : self->Children()) {
    auto* rt = RectTransform::Of(child);
    if (rt && rt->gameObject().ActiveSelf()) children.push_back(rt);
  }
  const int n = static_cast<int>(children.size());
  // In groups, one child in every groupSize + 1 is a header, not a cell.
  const int headers = groupSize > 0 ? (n + groupSize) / (groupSize + 1) : 0;
  // With 7 children and a groupSize of 2, headers is (7 + 2) / 3 = 3, which leaves 4 cells.
  const int cellCount = n - headers;
  const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
  const float inner = self->Rect().width - padding.left - padding.right;

  int columns = 1;
  const int count = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = count;
  } else if (constraint == GridConstraint::FixedRowCount) {
    columns = std::max(1, (cellCount + count - 1) / count);
  } else if (stepX > 0) {
    // The last column has no gap after it, so one spacing is added before dividing: 320 units
    // inside, cells of 100 and gaps of 10 give 330 / 110 = 3 columns. The small term keeps
    // rounding from losing a column that just fits.
    columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / stepX)));
  }
  const int used = std::min(columns, std::max(cellCount, 1));

  const float width =
      static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
  const float share = childAlignment == GridAlignment::UpperCenter  ? 0.5f
                      : childAlignment == GridAlignment::UpperRight ? 1.0f
                                                                    : 0.0f;
  const float left = padding.left + (inner - width) * share;

  const Vector2 corner{0, 1};  // children hang from the grid's upper left corner
  auto place = [&corner](RectTransform& child, Vector2 size, Vector2 upperLeft) {
    const Vector2 pivot = child.Pivot();
    const Vector2 at{upperLeft.x + pivot.x * size.x, upperLeft.y - (1 - pivot.y) * size.y};
    // Each setter reports to the interface and places again, so values that already hold are not
    // rewritten.
    if (child.AnchorMin() != corner) child.AnchorMin(corner);
    if (child.AnchorMax() != corner) child.AnchorMax(corner);
    if (child.SizeDelta() != size) child.SizeDelta(size);
    if (child.AnchoredPosition() != at) child.AnchoredPosition(at);
  };
  // Downwards from the grid's top edge: where the current row starts, and the lowest edge yet.
  float top = padding.top, end = padding.top;
  int column = 0;               // cells in the current row
  int sinceHeader = groupSize;  // cells since the last header: a group begins with one
  for (RectTransform* child : children) {
    if (groupSize > 0 && sinceHeader == groupSize) {
      if (column > 0) top += stepY;
      column = sinceHeader = 0;
      place(*child, {width, headerHeight}, {left, -top});
      end = top + headerHeight;
      top = end + spacing.y;
      continue;
    }
    // The row advances only when another cell needs it, so a full last row adds no empty one to
    // the height.
    if (column == columns) {
      top += stepY;
      column = 0;
    }
    place(*child, cellSize, {left + static_cast<float>(column) * stepX, -top});
    end = top + cellSize.y;
    ++column;
    ++sinceHeader;
  }

  if (fitHeight) {
    const float height = end + padding.bottom;
    auto* parent = RectTransform::Of(self->Parent());
    // The anchors already supply this much height; the size delta holds only the rest.
    const float span =
        parent ? parent->Rect().height * (self->AnchorMax().y - self->AnchorMin().y) : 0;
    if (self->SizeDelta().y != height - span) self->SizeDelta({self->SizeDelta().x, height - span});
  }
}

}  // namespace lf
