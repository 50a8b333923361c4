/*
 * Lays out the interface's canvases, keeps their graphics as one flat list in drawing order, and
 * serves hit tests, pointer routing and painting from that list. The public queries open a
 * Listing, which runs Layout and then refreshes the kept list or walks the canvases again. What is
 * kept is reused while the change counters, the screen size and the canvases' orders and scales
 * are the same as when it was made. A pointer event goes from the topmost graphic up to the
 * nearest active handler, and press_ remembers that handler between events.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "platform/content/Registry.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/render/Video.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace lf {
namespace {

// Set per thread: Running() gives null on a thread other than the one that built the Ui.
thread_local Ui* currentUi = nullptr;

// The screen-aligned box around a rectangle's corners.
ScreenRect ScreenBox(const RectTransform& rt) {
  auto corners = rt.WorldCorners();
  // Grown from the first corner, so rotation and mirroring need no special case. A turned
  // rectangle gets a box larger than itself: a square of side 10 at 45 degrees gives one about
  // 14.1 wide.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect Intersect(ScreenRect a, ScreenRect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
  // give x0 = 20, x1 = 10 and a width of 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const ScreenRect& r, Vector2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

bool SameClip(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// The component as the final class T, or none: a type name compare, cheaper than dynamic_cast
// in the walk over every interface object each frame.
template <class T>
T* AsExactly(Component* c) {
  // A subclass would carry another type name and be missed, so T has to be final.
  static_assert(std::is_final_v<T>);
  return c->TypeName() == T::kTypeName ? static_cast<T*>(c) : nullptr;
}

// The canvas of the tree `t` is in, if that tree is an active canvas. Most roots of a scene are
// not interface objects at all; they are told apart by their transform's type first.
Canvas* ActiveCanvasOf(const Transform& t) {
  const Transform* root = &t;
  while (root->Parent()) root = root->Parent();
  // Only the root's own components are looked at. The first Canvas there decides, and one that is
  // switched off counts as none.
  if (!RectTransform::Of(root)) return nullptr;
  for (const auto& c : root->gameObject().Components()) {
    if (Canvas* canvas = AsExactly<Canvas>(c.get()))
      return canvas->ActiveAndEnabled() ? canvas : nullptr;
  }
  return nullptr;
}

// Null for a component of another type, which then gets no entry in the list.
Graphic* AsGraphic(Component* c) {
  if (Image* image = AsExactly<Image>(c)) return image;
  return AsExactly<Text>(c);
}

ScrollRect* NearestScroll(const Transform& from) {
  for (const Transform* t = &from; t; t = t->Parent()) {
    for (ScrollRect* s : t->gameObject().GetComponents<ScrollRect>()) {
      // A scroll view that is switched off is passed over, and the search goes on to an outer one.
      if (s->ActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

}  // namespace

// A grid's settings as they were when it was last arranged. The grid is held by plain pointer, so
// Layout asks Hold() only after the world's change count has proved equal.
struct Ui::GridFields {
  GridLayoutGroup* grid;
  RectOffset padding;
  Vector2 cellSize, spacing;
  GridConstraint constraint;
  int constraintCount;
  GridAlignment childAlignment;
  bool fitHeight;

  explicit GridFields(GridLayoutGroup& g)
      : grid(&g),
        padding(g.padding),
        cellSize(g.cellSize),
        spacing(g.spacing),
        constraint(g.constraint),
        constraintCount(g.constraintCount),
        childAlignment(g.childAlignment),
        fitHeight(g.fitHeight) {}
  bool Hold() const {
    const GridLayoutGroup& g = *grid;
    const RectOffset& p = g.padding;
    // A setting added to GridLayoutGroup has to be copied above and compared here, or changing it
    // would leave the old arrangement standing.
    return p.left == padding.left && p.right == padding.right && p.top == padding.top &&
           p.bottom == padding.bottom && g.cellSize == cellSize && g.spacing == spacing &&
           g.constraint == constraint && g.constraintCount == constraintCount &&
           g.childAlignment == childAlignment && g.fitHeight == fitHeight;
  }
};

Ui::Ui(World& world, Input& input, Video& video) : world_(world), input_(input), video_(video) {
  currentUi = this;
}

Ui::~Ui() {
  // Leaves the pointer alone when a Ui built later has already taken it over.
  if (currentUi == this) currentUi = nullptr;
}

Ui& Ui::Current() {
  assert(currentUi && "no interface: the engine is not running");
  return *currentUi;
}

Ui* Ui::Running() { return currentUi; }

float Ui::DragThresholdPixels(const Transform& t) {
  const Transform* root = &t;
  while (root->Parent()) root = root->Parent();
  // The root's scale turns canvas units into pixels: at a scale of 0.5 the threshold of 10 units
  // is 5 pixels.
  return kDragThreshold * std::abs(root->LocalScale().x);
}

void Ui::ForgetText(const void* owner) {
  // A label that was not drawn has nothing to drop. The others are queued, as no painter is at
  // hand here; the pointer serves as a key and is not followed, since its object is going away.
  if (drawnTexts_.erase(owner)) forgottenTexts_.push_back(owner);
}

// Collects on entry unless a listing is already open (a query from inside a click).
class Ui::Listing {
 public:
  // The flag is read before Collect() sets it. A nested listing must not collect again, because
  // the outer one may be looping over entries_ or scrolls_, which a new walk clears.
  explicit Listing(Ui& ui) : ui_(ui), outermost_(!ui.listed_) {
    if (outermost_) ui_.Collect();
  }
  ~Listing() {
    if (outermost_) ui_.listed_ = false;
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

 private:
  Ui& ui_;
  bool outermost_;
};

// ---- Layout and the list of graphics ----------------------------------------------------------

void Ui::Moved(RectTransform& rt) {
  // Drops only repeats in a row. A rectangle listed twice is simply placed twice.
  if (moved_.empty() || moved_.back() != &rt) moved_.push_back(&rt);
}

// The list holds plain pointers, so a rectangle has to be taken out, with its repeats, before it
// is destroyed.
void Ui::Forget(const RectTransform& rt) { std::erase(moved_, &rt); }

Ui::Basis Ui::Now() const {
  // The final true sets this apart from a default Basis, whose `made` is false, so the first
  // layout and the first listing are always worked out in full.
  return {world_.Changes(),
          shapes_,
          {static_cast<float>(video_.Width()), static_cast<float>(video_.Height())},
          true};
}

bool Ui::CanvasesHold(const std::vector<CanvasState>& kept) const {
  return std::all_of(kept.begin(), kept.end(), [](const CanvasState& c) {
    return c.canvas->sortingOrder == c.sortingOrder && c.canvas->ScaleFactor() == c.scale;
  });
}

// Placing is a pure function of the anchored values, the screen and the grids' settings: when
// none of them changed since the last layout, only the rectangles whose positions were written
// are placed again (as a whole layout would), unless a grid arranges them.
void Ui::Layout() {
  // The basis is compared first: the two checks after it follow stored pointers to canvases and
  // grids.
  const bool holds =
      laidOut_ == Now() && CanvasesHold(layoutCanvases_) &&
      std::all_of(grids_.begin(), grids_.end(), [](const GridFields& g) { return g.Hold(); });
  auto inGrid = [](const RectTransform* rt) {
    const Transform* parent = rt->Parent();
    if (!parent) return false;
    // Looks at the direct parent only, and does not ask whether the grid is active; a grid that is
    // switched off merely costs a full layout.
    for (const auto& c : parent->gameObject().Components()) {
      if (AsExactly<GridLayoutGroup>(c.get())) return true;
    }
    return false;
  };
  if (!holds || std::any_of(moved_.begin(), moved_.end(), inGrid)) {
    FullLayout();
    return;
  }
  std::vector<RectTransform*> moved;
  // Taken out before the loop, so a call to Moved() during placing cannot disturb the iteration.
  // Whatever such calls add is dropped afterwards, as those rectangles have just been placed.
  moved.swap(moved_);
  for (RectTransform* rt : moved) rt->Place(rt->ParentRect());
  moved_.clear();
}

void Ui::FullLayout() {
  grids_.clear();
  layoutCanvases_.clear();
  auto place = [this](const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
      auto* rt = RectTransform::Of(&root->transform());
      if (!rt || !rt->IsCanvasRoot()) continue;
      // Grids first, outer before inner: a grid's cells depend on its own size.
      root->VisitTree(false, [this](const GameObject& o) {
        for (const auto& c : o.Components()) {
          GridLayoutGroup* grid = AsExactly<GridLayoutGroup>(c.get());
          if (grid && grid->ActiveAndEnabled()) {
            grid->Arrange();
            grids_.emplace_back(*grid);
          }
        }
        return true;
      });
      rt->ApplyLayout();
      // Relies on IsCanvasRoot() to mean that the root carries a Canvas; the pointer is used
      // unchecked.
      Canvas* canvas = root->GetComponent<Canvas>();
      layoutCanvases_.push_back({canvas, canvas->sortingOrder, canvas->ScaleFactor()});
    }
  };
  place(world_.SceneRoots());
  place(world_.KeptRoots());
  moved_.clear();
  // Recorded last, so that changes the layout itself made to the counters are included. Recorded
  // earlier, they would make the next layout a full one again.
  laidOut_ = Now();
}

std::vector<Canvas*> Ui::CanvasesInOrder() const {
  std::vector<Canvas*> canvases;
  auto add = [&](const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
      if (root->Destroying()) continue;
      if (Canvas* c = ActiveCanvasOf(root->transform())) canvases.push_back(c);
    }
  };
  add(world_.SceneRoots());
  add(world_.KeptRoots());
  // Stable, so canvases of equal order keep their root order, scene roots before kept ones. Hit
  // testing reads the same order backwards.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void Ui::Collect() {
  // Layout comes before the comparison because it may change what Now() returns. Refresh() is
  // tried only when the basis and the canvases still match, as it follows the kept pointers.
  Layout();
  listed_ = true;
  if (listedFrom_ == Now() && CanvasesHold(listedCanvases_) && Refresh()) return;
  Walk();
}

bool Ui::Refresh() {
  for (Slider* slider : sliders_) slider->UpdateVisuals();
  if (listedFrom_ != Now()) return false;  // a slider moved its fill or handle
  // One box per chain, shared by its entries: views spanning 0 to 100 and 50 to 200 leave 50 to
  // 100. An entry's rect is in its object's own space and survives a change of position, but these
  // boxes are in screen pixels and have to be worked out anew.
  std::vector<std::optional<ScreenRect>> boxes;
  boxes.reserve(clips_.size());
  for (const auto& chain : clips_) {
    std::optional<ScreenRect> clip;
    for (const RectTransform* rt : chain) {
      ScreenRect box = ScreenBox(*rt);
      clip = clip ? Intersect(*clip, box) : box;
    }
    boxes.push_back(clip);
  }
  for (Entry& e : entries_) {
    e.clip = e.chain < 0 ? std::nullopt : boxes[e.chain];
    e.tint = e.tinter ? e.tinter->Tint() : Color::White();
  }
  return true;
}

void Ui::Walk() {
  entries_.clear();
  scrolls_.clear();
  sliders_.clear();
  clips_.clear();
  listedCanvases_.clear();
  // Filled during the walk and matched to the entries after it, since a button may be met after
  // the graphic it tints.
  std::unordered_map<const Graphic*, Button*> tinters;
  std::vector<const Transform*> clippers;  // the view rectangles of the scroll views met so far

  // The parent's rectangle comes down the walk, so no rectangle is worked out twice.
  auto visit = [&](auto& self, GameObject& o, const UiRect& parent, int chain, float k,
                   bool behind) -> void {
    // Leaves out the whole subtree, not just this object.
    if (!o.ActiveInHierarchy() || o.Destroying()) return;
    for (const auto& c : o.Components()) {
      if (!c->ActiveAndEnabled()) continue;
      if (auto* s = AsExactly<ScrollRect>(c.get())) {
        scrolls_.push_back(s);
        // A scroll view has to be met before its view rectangle, so the view belongs on the same
        // object or below it.
        if (RectTransform* view = s->ViewRect()) clippers.push_back(view);
      } else if (auto* b = AsExactly<Button>(c.get())) {
        if (Graphic* g = b->TintedGraphic()) tinters[g] = b;
      } else if (auto* slider = AsExactly<Slider>(c.get())) {
        // Done before the children are visited, so that a fill or handle below the slider is
        // measured from its new anchors.
        slider->UpdateVisuals();
        sliders_.push_back(slider);
      }
    }
    auto* rt = RectTransform::Of(&o.transform());
    const UiRect rect = !rt ? UiRect{} : rt->IsCanvasRoot() ? rt->Rect() : rt->RectIn(parent);
    if (rt && std::find(clippers.begin(), clippers.end(), rt) != clippers.end()) {
      // A copy of the outer chain with this view added. With {A} at index 0, a view B inside it
      // makes {A, B} at index 1, while B's siblings go on with 0. The copy is finished before
      // clips_ grows, which may move its elements.
      std::vector<const RectTransform*> inner =
          chain < 0 ? std::vector<const RectTransform*>{} : clips_[chain];
      inner.push_back(rt);
      clips_.push_back(std::move(inner));
      chain = static_cast<int>(clips_.size()) - 1;
    }
    if (rt) {
      // The object's own graphics are listed before its children, so children are drawn over it
      // and are hit first.
      for (const auto& c : o.Components()) {
        Graphic* g = AsGraphic(c.get());
        if (g && g->ActiveAndEnabled())
          entries_.push_back({g, rect, chain, nullptr, std::nullopt, Color::White(), k, behind});
      }
    }
    for (Transform* child : o.transform().Children()) {
      self(self, child->gameObject(), rect, chain, k, behind);
    }
  };
  for (Canvas* canvas : CanvasesInOrder()) {
    const float k = canvas->ScaleFactor();
    listedCanvases_.push_back({canvas, canvas->sortingOrder, k});
    visit(visit, canvas->gameObject(), UiRect{}, -1, k, canvas->sortingOrder < 0);
  }
  for (Entry& e : entries_) {
    if (auto it = tinters.find(e.graphic); it != tinters.end()) e.tinter = it->second;
  }
  // Taken after the walk, whose slider updates may have moved the counters. Refresh() below
  // compares against it.
  listedFrom_ = Now();
  // The sliders were brought up to date on the way; this works out the tints and clips.
  std::vector<Slider*> sliders;
  // With the list emptied for the moment, Refresh() updates no slider and so has no cause to
  // reject the list just made.
  sliders.swap(sliders_);
  Refresh();
  sliders.swap(sliders_);
}

Graphic* Ui::TopmostAt(Vector2 screen) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    // A part scrolled out of its view takes no presses, though its rectangle still reaches there.
    if (it->clip && !Inside(*it->clip, screen)) continue;
    RectTransform& rt = *g->rectTransform();
    Vector3 scale = rt.LossyScale();
    if (scale.x == 0 || scale.y == 0) continue;  // a point cannot be turned back into it
    // Tested in the object's own space, so a rotated graphic is hit by its true shape and not by
    // its screen box.
    if (it->rect.Contains(rt.InverseTransformPoint({screen.x, screen.y, 0}).XY())) return g;
  }
  return nullptr;
}

PointerHandler* Ui::HandlerOf(Graphic* hit) const {
  if (!hit) return nullptr;
  for (const Transform* t = &hit->transform(); t; t = t->Parent()) {
    for (PointerHandler* h : t->gameObject().GetComponents<PointerHandler>()) {
      // A handler that is switched off is passed over, so its press may reach one further up.
      if (h->ActiveAndEnabled()) return h;
    }
  }
  return nullptr;
}

Graphic* Ui::HitTest(Vector2 screen) {
  Listing listing(*this);
  return TopmostAt(screen);
}

// ---- Routing -----------------------------------------------------------------------------------

void Ui::RoutePointer() {
  Listing listing(*this);
  if (press_.active && press_.target.Target()) {
    PointerHandler* h = press_.target.get();
    // A handler destroyed or switched off since the press began gets no more of this frame's
    // events.
    if (!h || !h->ActiveAndEnabled()) Cancel();
  }
  // Each event where it happened: a press and a move that arrive in one frame press what is
  // under the finger's first point, not under its last.
  const std::vector<Input::PointerEvent>& events = input_.Events();
  for (const Input::PointerEvent& e : events) {
    switch (e.action) {
      case Input::PointerAction::Down:
        Down(e.position);
        break;
      case Input::PointerAction::Move:
        Move(e.position);
        break;
      case Input::PointerAction::Up:
        Up(e.position);
        break;
    }
  }
  // A finger at rest still sends a move each frame, since the content may have moved from under
  // it.
  if (events.empty() && input_.Held()) Move(input_.Position());

  const float dt = Time::DeltaTime();
  for (ScrollRect* s : scrolls_) {
    // Asked again because an event above may have switched the view off after it was listed.
    if (s->ActiveAndEnabled()) s->Step(dt);
  }
}

void Ui::Down(Vector2 p) {
  if (press_.active) Cancel();
  press_ = {};
  // Stays set even when nothing takes the press; without a target the moves that follow do
  // nothing.
  press_.active = true;
  press_.start = p;
  Graphic* hit = TopmostAt(p);
  PointerHandler* h = HandlerOf(hit);
  if (!h) return;
  press_.target = h;
  // A handler that keeps its drag, as Slider does, gets no scroll view to hand the press to.
  if (!h->KeepsDrag()) {
    if (ScrollRect* s = NearestScroll(h->transform())) {
      press_.scroll = s;
      s->StopMovement();
    }
  }
  h->PointerDown(p);
}

void Ui::Move(Vector2 p) {
  PointerHandler* h = press_.active ? press_.target.get() : nullptr;
  if (!h) return;
  ScrollRect* s = press_.scroll.get();
  // At a threshold of 5 pixels, a move from (100, 100) to (103, 104) measures exactly 5 and
  // already counts as a drag.
  if (s && (p - press_.start).Magnitude() >= DragThresholdPixels(h->transform())) {
    h->PointerCancel();
    press_.scroll = nullptr;
    press_.target = nullptr;
    if (!s->ActiveAndEnabled()) return;
    press_.target = s;
    PointerHandler& scroll = *s;
    // Started from the first point of the press, so the distance covered before the threshold is
    // part of the drag.
    scroll.PointerDown(press_.start);
    scroll.PointerMove(p, HandlerOf(TopmostAt(p)) == &scroll);
    return;
  }
  h->PointerMove(p, HandlerOf(TopmostAt(p)) == h);
}

void Ui::Up(Vector2 p) {
  if (!press_.active) return;
  PointerHandler* h = press_.target.get();
  // Cleared before the handler is told, so whatever a click runs finds no press under way.
  press_ = {};
  if (h) h->PointerUp(p, HandlerOf(TopmostAt(p)) == h);
}

void Ui::Cancel() {
  if (PointerHandler* h = press_.target.get()) h->PointerCancel();
  // The press stays active but has no target, so the rest of the gesture reaches nobody until the
  // next Down.
  press_.target = nullptr;
  press_.scroll = nullptr;
}

// ---- Drawing -----------------------------------------------------------------------------------

void Ui::Draw(Painter& painter, bool behindWorld) {
  // Done before painting: a new label may have been given the address of one that is gone, and its
  // fresh text must not be dropped.
  for (const void* owner : forgottenTexts_) painter.ForgetText(owner);
  forgottenTexts_.clear();
  Listing listing(*this);
  std::optional<ScreenRect> clip;
  for (const Entry& e : entries_) {
    if (e.behindWorld != behindWorld) continue;
    if (!SameClip(e.clip, clip)) {
      clip = e.clip;
      painter.SetClip(clip);
    }
    if (const Text* text = AsExactly<Text>(e.graphic)) drawnTexts_.insert(text);
    e.graphic->Paint(painter, {e.rect, e.tint, e.canvasScale});
  }
  // Leaves the painter without a clip for whatever is drawn next.
  if (clip) painter.SetClip(std::nullopt);
}

// ---- The harness -------------------------------------------------------------------------------

std::optional<Vector2> Ui::PressPoint(const std::string& handler, int index, bool byName,
                                      std::string& why) {
  Listing listing(*this);
  const Vector2 screen{static_cast<float>(video_.Width()), static_cast<float>(video_.Height())};
  // Why a button cannot be pressed where it is, or empty.
  auto problem = [&](const Button& b, Vector2& centre) -> std::string {
    const GameObject& o = b.gameObject();
    // The first reason that applies is the one reported.
    if (!o.ActiveInHierarchy() || o.Destroying()) return "inactive";
    if (!b.Enabled()) return "disabled";
    auto* rt = RectTransform::Of(&o.transform());
    if (!rt) return "not an interface object";
    if (!ActiveCanvasOf(*rt)) return "not on an active canvas";
    ScreenRect box = ScreenBox(*rt);
    if (box.w <= 0 || box.h <= 0) return "of no size on screen";
    centre = rt->TransformPoint(rt->Rect().Center()).XY();
    if (!Inside({0, 0, screen.x, screen.y}, centre)) return "off screen";
    if (!b.interactable) return "not interactable";
    return {};
  };

  const std::string what = (byName ? "named '" : "bound to '") + handler + "'";
  int matched = 0, usable = 0;
  std::string lastProblem;
  Button* chosen = nullptr;
  Vector2 at;
  world_.VisitAll([&](GameObject& o) {
    for (Button* b : o.GetComponents<Button>()) {
      if (chosen || (byName ? o.Name() : b->onClick.handler) != handler) continue;
      ++matched;
      Vector2 centre;
      std::string p = problem(*b, centre);
      if (!p.empty()) {
        lastProblem = World::PathOf(o) + " is " + p;
        continue;
      }
      // The index counts usable buttons only: of three matches with the first inactive, index 1 is
      // the third.
      if (usable++ == index) {
        chosen = b;
        at = centre;
      }
    }
  });

  if (!chosen) {
    if (matched == 0) {
      why = "no button " + what;
    } else if (usable == 0) {
      why = "no visible, pressable button " + what + " (" + lastProblem + ")";
    } else {
      why = "only " + std::to_string(usable) + " visible, pressable button(s) " + what +
            ", not an index " + std::to_string(index);
    }
    return std::nullopt;
  }
  // Handlers are compared, not graphics, so a label drawn over its own button does not count as
  // covering it.
  if (Graphic* top = TopmostAt(at); HandlerOf(top) != chosen) {
    why = "the button " + World::PathOf(chosen->gameObject()) + " is covered at its centre " +
          (top ? "by " + World::PathOf(top->gameObject())
               : std::string("(nothing there takes touches)"));
    return std::nullopt;
  }
  return at;
}

void RegisterUiTypes() {
  Registry& r = Registry::Instance();
  r.Component<RectTransform>();
  r.Component<Canvas>();
  r.Component<Image>();
  r.Component<Text>();
  r.Component<Button>();
  r.Component<Slider>();
  r.Component<ScrollRect>();
  r.Component<GridLayoutGroup>();
  r.Component<SkeletonGraphic>();
}

}  // namespace lf
