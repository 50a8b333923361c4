// A grid: places the object's active children in cells, row by row from the upper left (the
// horizontal axis fills first, then the next row starts below). With fitHeight,
// the object's own height follows its rows, as a content size fitter would make it: the content
// of a scroll view so holds exactly its buttons. The layout pass arranges grids before placing.
//
// With groupSize, the children come in groups, each led by a header: the first child, and then
// every (groupSize + 1)-th, is a header that takes a row of its own, as wide as the columns in
// use and headerHeight tall; the groupSize children after it are cells, from a new row. (A list
// of levels in chapters, each chapter under its name, is one such grid.)
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Field.h"

namespace lf {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;

  void Fields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAlignment { UpperLeft, UpperCenter, UpperRight };

class GridLayoutGroup final : public Component {
  LF_COMPONENT(GridLayoutGroup)

 public:
  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  GridAlignment childAlignment = GridAlignment::UpperLeft;
  bool fitHeight = false;
  int groupSize = 0;  // 0: no headers, every child is a cell
  float headerHeight = 0;

  // Places the children now (the layout pass calls it before placing the tree).
  void Arrange();

  void Fields(FieldVisitor& v) override {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
    v("childAlignment", childAlignment);
    v("fitHeight", fitHeight);
    v("groupSize", groupSize, {0, 10000});
    v("headerHeight", headerHeight, {0, 10000});
  }
};

}  // namespace lf

LF_ENUM_NAMES(lf::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
LF_ENUM_NAMES(lf::GridAlignment, "UpperLeft", "UpperCenter", "UpperRight");
