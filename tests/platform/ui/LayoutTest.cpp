/*
 * Checks where rects end up on the screen, from anchors and canvas scaling to positions written by
 * game code and grids of cells. Most expectations are in screen pixels, with y growing downwards,
 * while anchored positions and sizes are in canvas units with y growing upwards; the scale factor
 * links the two. The static cases build a small hierarchy in a fresh engine, call Layout directly
 * and read the corners back. The LayoutWritesTest cases instead change a live hierarchy and check
 * that frames, tweens and parent changes keep what was written.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::RectLayout;

struct RectBox {
  float x, y, w, h;  // screen pixels, top left corner
};

// Takes the lower corner's y minus the upper one's for the height, because screen y grows
// downwards; the other way round it would be negative.
RectBox ScreenBoxOf(const RectTransform& rt) {
  auto c = rt.WorldCorners();  // lower left, upper left, upper right, lower right
  return {c[1].x, c[1].y, c[2].x - c[1].x, c[0].y - c[1].y};
}

void ExpectBox(const RectBox& got, const RectBox& want, const std::string& what) {
  constexpr float kTolerance = 0.01f;
  EXPECT_NEAR(got.x, want.x, kTolerance) << what;
  EXPECT_NEAR(got.y, want.y, kTolerance) << what;
  EXPECT_NEAR(got.w, want.w, kTolerance) << what;
  EXPECT_NEAR(got.h, want.h, kTolerance) << what;
}

struct ScreenSize {
  int w, h;
};
// The first has the shape the canvas is designed for, the second is taller and the third is wider.
// At 1080x2400 the scale stays 1 and the canvas gains height, which is why the centred case moves
// from y 910 to 1150.
constexpr ScreenSize kLayoutScreens[] = {{1080, 1920}, {1080, 2400}, {1920, 1080}};

TEST(LayoutTest, RectsLandWhereTheirAnchorsSayOnEachScreen) {
  struct Case {
    const char* what;
    RectLayout layout;
    bool inCentredParent;  // under a 400x400 rect at the canvas centre
    RectBox want[3];       // on each of kLayoutScreens
  };
  // Landscape: the reference fits by its height, 0.5625 pixels a unit.
  const Case cases[] = {
      {"centred",
       {.size = {200, 100}},
       false,
       {{440, 910, 200, 100}, {440, 1150, 200, 100}, {903.75f, 511.875f, 112.5f, 56.25f}}},
      {"top left corner",
       {.anchorMin = {0, 1},
        .anchorMax = {0, 1},
        .pivot = {0, 1},
        .position = {20, -30},
        .size = {100, 50}},
       false,
       {{20, 30, 100, 50}, {20, 30, 100, 50}, {11.25f, 16.875f, 56.25f, 28.125f}}},
      {"stretched over the screen",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}},
       false,
       {{0, 0, 1080, 1920}, {0, 0, 1080, 2400}, {0, 0, 1920, 1080}}},
      {"bottom bar with margins",
       {.anchorMin = {0, 0},
        .anchorMax = {1, 0},
        .pivot = {0.5f, 0},
        .position = {0, 40},
        .size = {-100, 200}},
       false,
       {{50, 1680, 980, 200}, {50, 2160, 980, 200}, {28.125f, 945, 1863.75f, 112.5f}}},
      {"in the parent's top right corner",
       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {100, 100}},
       true,
       {{640, 760, 100, 100}, {640, 1000, 100, 100}, {1016.25f, 427.5f, 56.25f, 56.25f}}},
  };
  // The index picks both the screen and the expected box, so want must keep the order of
  // kLayoutScreens.
  for (int s = 0; s < 3; ++s) {
    test::TestEngine engine(
        {.fixture = {}, .width = kLayoutScreens[s].w, .height = kLayoutScreens[s].h});
    World& world = engine.world();
    RectTransform& canvas = MakeCanvas(world);
    RectTransform& parent = MakeRect(world, "Parent", canvas, {.size = {400, 400}});
    for (const Case& c : cases) {
      // Rects of earlier cases stay in the world; that does no harm, as a rect is placed by its
      // parent and its own anchors, not by its siblings.
      RectTransform& rt = MakeRect(world, c.what, c.inCentredParent ? parent : canvas, c.layout);
      engine.engine().ui().Layout();
      ExpectBox(ScreenBoxOf(rt), c.want[s],
                std::string(c.what) + " on " + std::to_string(kLayoutScreens[s].w) + "x" +
                    std::to_string(kLayoutScreens[s].h));
    }
  }
}

TEST(LayoutTest, TheScaleFactorFollowsTheScaleMode) {
  struct Case {
    ScreenSize screen;
    CanvasScaleMode mode;
    float match;
    float k;
  };
  // Against a reference of 1080x1920, Expand takes the smaller of the width and height ratios: for
  // 1920x1080, the lesser of 1.7778 and 0.5625. MatchWidthOrHeight goes from the width's ratio at
  // 0 to the height's at 1. Halfway it is the geometric mean: for 1080x2400 the ratios are 1 and
  // 1.25, and the square root of 1.25 is 1.1180, where a plain average would give 1.125.
  const Case cases[] = {
      {{1080, 1920}, CanvasScaleMode::Expand, 0, 1},
      {{540, 960}, CanvasScaleMode::Expand, 0, 0.5f},
      {{1080, 2400}, CanvasScaleMode::Expand, 0, 1},
      {{1440, 2560}, CanvasScaleMode::Expand, 0, 1.3333f},
      {{1920, 1080}, CanvasScaleMode::Expand, 0, 0.5625f},
      {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 0, 1.7778f},
      {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.5625f},
      {{1080, 2400}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.1180f},
  };
  for (const Case& c : cases) {
    test::TestEngine engine({.fixture = {}, .width = c.screen.w, .height = c.screen.h});
    RectTransform& root = MakeCanvas(engine.world());
    Canvas& canvas = *root.gameObject().GetComponent<Canvas>();
    // Written after the canvas was made, so the Layout call below has to pick them up.
    canvas.scaleMode = c.mode;
    canvas.match = c.match;
    engine.engine().ui().Layout();
    const std::string what = std::to_string(c.screen.w) + "x" + std::to_string(c.screen.h);
    EXPECT_NEAR(canvas.ScaleFactor(), c.k, 1e-3f) << what;
    // The root's rect is in canvas units, so times the scale it must cover the screen. A whole
    // pixel of tolerance absorbs the rounding of k to four decimals.
    EXPECT_NEAR(root.Rect().width * c.k, c.screen.w, 1) << what;
    EXPECT_NEAR(root.Rect().height * c.k, c.screen.h, 1) << what;
    EXPECT_EQ(root.Position(), Vector3(static_cast<float>(c.screen.w) / 2.0f,
                                       static_cast<float>(c.screen.h) / 2.0f, 0))
        << what;
  }
}

class LayoutWritesTest : public ::testing::Test {
 protected:
  LayoutWritesTest()
      : canvas(MakeCanvas(engine.world())),
        panel(MakeRect(
            engine.world(), "Panel", canvas,
            {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 400}})),
        coin(MakeRect(engine.world(), "Coin", panel, {.position = {100, 0}, .size = {80, 80}})) {}

  // Must stay first: members are initialised in the order they are declared, the references point
  // into this engine's world, and canvas, panel and coin each serve as parent or child of the
  // next.
  test::TestEngine engine;
  RectTransform& canvas;
  RectTransform& panel;
  RectTransform& coin;
};

TEST_F(LayoutWritesTest, APositionWrittenByGameCodeOutlivesTheNextLayout) {
  coin.Position({300, 700, 0});  // screen pixels, as from WorldToScreenPoint
  engine.Frames(1);
  // The coin is anchored to the panel's centre, 200 below that pivot, at the screen's (540, 200).
  // So x is 300 - 540 = -240, and y, which runs upwards, is 200 - 700 = -500.
  EXPECT_EQ(coin.Position(), Vector3(300, 700, 0));
  // The panel spans the top 400 units; its pivot, at its top centre, is the screen's (540, 0).
  EXPECT_EQ(coin.AnchoredPosition(), Vector2(-240, -500));
}

TEST_F(LayoutWritesTest, ReparentingKeepsTheScreenPosition) {
  const Vector3 before = coin.Position();
  // The coin sits at the screen's (640, 200). Its offset was measured from the panel's centre and
  // is now measured from the canvas's, (540, 960), so it has to change from (100, 0) to (100, 760)
  // for the coin to stay put.
  coin.SetParent(&canvas);
  engine.Frames(1);
  EXPECT_EQ(coin.Position(), before);
}

TEST_F(LayoutWritesTest, AMoveTweenBetweenInterfaceObjectsEndsOnTheTarget) {
  RectTransform& slot =
      MakeRect(engine.world(), "Slot", canvas,
               {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .position = {-100, 100}});
  // The two have different parents and anchors, so the tween's target is a screen position; their
  // anchored positions could not be compared.
  Tween::Move(coin, slot.Position(), 0.5f);
  // Runs a little past the half second, so the tween has finished.
  engine.Run(0.6);
  EXPECT_EQ(coin.Position(), slot.Position());
  // The slot hangs from the lower right corner, (1080, 1920), moved 100 left and 100 up.
  EXPECT_EQ(slot.Position(), Vector3(980, 1820, 0));
}

TEST_F(LayoutWritesTest, ChangingAParentsSizeMovesItsChildrenAtOnce) {
  RectTransform& corner = MakeRect(engine.world(), "Corner", panel,
                                   {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}});
  // The panel hangs from the top of the screen, so its lower left corner is as far down as the
  // panel is tall.
  EXPECT_EQ(corner.Position(), Vector3(0, 400, 0));
  panel.SizeDelta({0, 600});
  EXPECT_EQ(corner.Position(), Vector3(0, 600, 0)) << "without waiting for a layout pass";
}

TEST(GridLayoutTest, CellsFillRowsFromTheUpperLeftAndTheGridFitsItsHeight) {
  struct Case {
    GridConstraint constraint;
    int count;
    GridAlignment alignment;
    float height;                     // of the grid, fitted
    std::vector<Vector2> upperLefts;  // of cells 0, 3, 4 and 9, from the grid's upper left
  };
  // Ten cells of 200x160, 70 and 40 apart, padding 35 left and 20 top and bottom, in a grid
  // 1080 wide: four fit in a row.
  const Case cases[] = {
      {GridConstraint::Flexible,
       0,
       GridAlignment::UpperLeft,
       20 + 3 * 160 + 2 * 40 + 20,
       {{35, -20}, {845, -20}, {35, -220}, {305, -420}}},
      {GridConstraint::FixedColumnCount,
       3,
       GridAlignment::UpperCenter,
       20 + 4 * 160 + 3 * 40 + 20,
       {{187.5f, -20}, {187.5f, -220}, {457.5f, -220}, {187.5f, -620}}},
  };
  for (const Case& c : cases) {
    test::TestEngine engine;
    World& world = engine.world();
    RectTransform& canvas = MakeCanvas(world);
    // Stretched across the canvas for its width; its height is left at zero for fitHeight to set.
    RectTransform& content = MakeRect(
        world, "Content", canvas, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.padding = {35, 0, 20, 20};
    grid.cellSize = {200, 160};
    grid.spacing = {70, 40};
    grid.constraint = c.constraint;
    grid.constraintCount = c.count;
    grid.childAlignment = c.alignment;
    grid.fitHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 11; ++i) cells.push_back(&MakeRect(world, "Cell", content, {}));
    cells[2]->gameObject().SetActive(false);  // an inactive child takes no cell
    // With the inactive child out of the list, an index is a cell's place in the grid, and ten of
    // the eleven remain.
    cells.erase(cells.begin() + 2);
    engine.engine().ui().Layout();

    EXPECT_EQ(content.Rect().height, c.height);
    const int shown[] = {0, 3, 4, 9};
    for (int k = 0; k < 4; ++k) {
      RectTransform& cell = *cells[shown[k]];
      // The grid's upper left corner is the screen's (0, 0); canvas y runs the other way.
      Vector3 corner = cell.WorldCorners()[1];
      EXPECT_EQ(Vector2(corner.x, -corner.y), c.upperLefts[k]) << "cell " << shown[k];
      EXPECT_EQ(cell.Rect().Size(), Vector2(200, 160));
    }
  }
}

// Two groups of three under their headers, two columns: each header has a row of its own as wide
// as the columns, and each group starts a new row.
TEST(GridLayoutTest, InGroupsEachHeaderTakesARowAndItsGroupStartsBelowIt) {
  test::TestEngine engine;
  World& world = engine.world();
  RectTransform& canvas = MakeCanvas(world);
  RectTransform& content = MakeRect(world, "Content", canvas,
                                    {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}});
  auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
  grid.padding = {35, 0, 20, 20};
  grid.cellSize = {200, 160};
  grid.spacing = {70, 40};
  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.fitHeight = true;
  // Counts the cells without their header, so a header comes at every fourth child: 0 and 4.
  grid.groupSize = 3;
  grid.headerHeight = 50;
  std::vector<RectTransform*> children;
  for (int i = 0; i < 8; ++i) children.push_back(&MakeRect(world, "Child", content, {}));
  engine.engine().ui().Layout();

  // A header spans both columns and the gap between them: 200 + 70 + 200 = 470.
  const Vector2 header{470, 50}, cell{200, 160};
  // Going down, the first header is at 20, its cells at 20 + 50 + 40 = 110 and 110 + 160 + 40 =
  // 310. The third cell is alone in its row, yet the next header starts a new one, at 510.
  const Vector2 upperLefts[] = {{35, -20},  {35, -110}, {305, -110}, {35, -310},
                                {35, -510}, {35, -600}, {305, -600}, {35, -800}};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner = children[i]->WorldCorners()[1];
    EXPECT_EQ(Vector2(corner.x, -corner.y), upperLefts[i]) << "child " << i;
    EXPECT_EQ(children[i]->Rect().Size(), i % 4 == 0 ? header : cell) << "child " << i;
  }
  // The last row starts at 800, is 160 tall and has the bottom padding of 20 below it.
  EXPECT_EQ(content.Rect().height, 800 + 160 + 20);
}

}  // namespace
}  // namespace lf
