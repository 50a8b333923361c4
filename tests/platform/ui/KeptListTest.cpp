// The interface keeps its layout and its list of what it shows from one frame to the next; each
// kind of change game code makes between frames must still be seen by the next hit test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::Screen;

struct KeptList {
  KeptList()
      : canvas(MakeCanvas(engine.world())),
        grid(MakeRect(engine.world(), "Grid", canvas, {.size = {400, 400}})),
        cell(MakeRect(engine.world(), "Cell", grid, {.size = {100, 100}})),
        other(MakeRect(engine.world(), "Other", grid, {.size = {100, 100}})) {
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.cellSize = {100, 100};
    layout.constraint = GridConstraint::FixedColumnCount;
    layout.constraintCount = 2;
    cell.gameObject().AddComponent<Image>();
    other.gameObject().AddComponent<Image>();
  }
  GameObject* At(Vector2 p) {
    Graphic* g = engine.engine().ui().HitTest(p);
    return g ? &g->gameObject() : nullptr;
  }

  test::TestEngine engine;
  RectTransform& canvas;
  RectTransform& grid;
  RectTransform& cell;
  RectTransform& other;
};

TEST(KeptListTest, EachChangeBetweenFramesIsSeenByTheNextHitTest) {
  // The grid's upper left corner is at canvas (-200, 200): the first cell covers (-150, 150),
  // the second (-50, 150).
  const Vector2 first = Screen(-150, 150), second = Screen(-50, 150), below = Screen(-150, 50);
  struct Case {
    const char* what;
    std::function<void(KeptList&)> change;
    Vector2 at;
    const char* want;  // the object hit there afterwards, or none
  };
  const Case cases[] = {
      {"a grid setting written",
       [](KeptList& k) {
         k.grid.gameObject().GetComponent<GridLayoutGroup>()->constraintCount = 1;
       },
       below, "Other"},
      {"a cell switched off", [](KeptList& k) { k.cell.gameObject().SetActive(false); }, first,
       "Other"},
      {"a graphic destroyed",
       [](KeptList& k) { k.engine.world().Destroy(*k.cell.gameObject().GetComponent<Image>()); },
       first, nullptr},
      {"an object moved elsewhere", [](KeptList& k) { k.other.SetParent(&k.canvas, false); },
       second, nullptr},
      {"a size written",
       [](KeptList& k) {
         k.grid.SizeDelta({100, 400});
       },
       Screen(0, 150), "Cell"},
      {"a position written",
       [](KeptList& k) {
         k.grid.LocalPosition({100, 0, 0});
       },
       second, "Cell"},
      {"a new graphic",
       [](KeptList& k) {
         MakeRect(k.engine.world(), "New", k.canvas, {.position = {300, 300}, .size = {50, 50}})
             .gameObject()
             .AddComponent<Image>();
       },
       Screen(300, 300), "New"},
  };
  for (const Case& c : cases) {
    KeptList k;
    k.engine.Frames(1);
    k.engine.Frames(1);
    ASSERT_EQ(k.At(first), &k.cell.gameObject()) << c.what;
    c.change(k);
    k.engine.Frames(1);
    GameObject* hit = k.At(c.at);
    EXPECT_EQ(hit ? hit->Name() : std::string("none"), c.want ? c.want : "none") << c.what;
  }
}

}  // namespace
}  // namespace lf
