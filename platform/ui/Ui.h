// The interface layer: canvases over the world, laid out from a 1080x1920 reference, and the
// routing of the primary pointer to the topmost pressable element (buttons, sliders, scroll
// views). Routing runs right after input is sampled, so clicks land before the frame's steps.
//
// A press goes to the topmost graphic that is a raycast target under the pointer (canvases from
// the highest sortingOrder down, and within a canvas the last drawn first), and from there to
// the nearest button, slider or scroll view on it or its ancestors. A raycast target with none
// (a panel's backdrop) swallows the press. Input is never consumed: game code still sees every
// pointer event through Input.
//
// The interface's parts: Canvas.h, RectTransform.h, Image.h, Text.h, Button.h, Slider.h,
// ScrollRect.h, GridLayoutGroup.h and SkeletonGraphic.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"
#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"

namespace lf {

class Button;
class Canvas;
class GridLayoutGroup;
class RectTransform;
class Slider;
class Input;
class PointerHandler;
class ScrollRect;
class Transform;
class Video;
class World;

class Ui {
 public:
  // Canvas units a press moves before it counts as a drag (Ui::DragThresholdPixels).
  static constexpr float kDragThreshold = 10;

  Ui(World& world, Input& input, Video& video);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // Lays the canvases out for the screen and dispatches this frame's pointer events, then
  // moves the scroll views by their drag or glide.
  void RoutePointer();

  // Draws the canvases of one side of the world, in canvas order (called by Video::Draw):
  // canvases with a negative sorting order go behind the world, the others over it.
  void Draw(Painter& painter, bool behindWorld = false);

  // For the harness: the centre, in screen pixels, of the index-th (hierarchy order) visible and
  // pressable button whose click is bound to `handler` ("Component.Method"), or whose object is
  // named so when `byName`; nothing (with the reason) when there is none or something that takes
  // touches covers its centre.
  std::optional<Vector2> PressPoint(const std::string& handler, int index, bool byName,
                                    std::string& why);

  // Places every interface object from its anchors now (done before routing and drawing).
  void Layout();
  // The topmost raycast target under a screen point, or none.
  Graphic* HitTest(Vector2 screen);

  // The drag threshold in screen pixels on the canvas of `t`.
  static float DragThresholdPixels(const Transform& t);

  // A text element going away: the painter drops what it keeps for it when it next draws.
  void ForgetText(const void* owner);

  // Told by rect transforms: a rectangle's anchors, pivot or size changed (the next layout
  // places everything), or its position was written (the next layout places it again).
  void ShapeChanged() { ++shapes_; }
  void Moved(RectTransform& rt);
  void Forget(const RectTransform& rt);

  static Ui& Current();
  // The running interface, or none (after the engine has gone).
  static Ui* Running();

 private:
  struct Entry {
    Graphic* graphic;
    UiRect rect;
    int chain;       // its view rectangles: an index in clips_, or -1
    Button* tinter;  // the button that tints it, or none
    std::optional<ScreenRect> clip;
    Color tint;
    float canvasScale;
    bool behindWorld;  // on a canvas drawn before the world
  };
  // What a layout or a listing was made from; when none of it changed since, it still holds.
  struct Basis {
    std::uint64_t worldChanges = 0;
    std::uint64_t shapes = 0;
    Vector2 screen;
    bool made = false;
    bool operator==(const Basis&) const = default;
  };
  struct GridFields;
  struct CanvasState {
    Canvas* canvas;
    int sortingOrder;
    float scale;
  };
  struct Press {
    bool active = false;
    Ref<PointerHandler> target;  // none: the press landed on nothing or on a backdrop
    Ref<ScrollRect> scroll;      // where a button's press goes once it moves
    Vector2 start;
  };

  // Lays out and lists the graphics in drawing order while it is open. The list is kept for the
  // next Listing, which walks the tree again only when something it was made from changed.
  class Listing;
  void Collect();
  void Walk();
  // Brings the kept list's tints, clips and sliders up to date; false when it no longer holds.
  bool Refresh();
  Basis Now() const;
  bool CanvasesHold(const std::vector<CanvasState>& kept) const;
  void FullLayout();
  std::vector<Canvas*> CanvasesInOrder() const;
  Graphic* TopmostAt(Vector2 screen) const;
  PointerHandler* HandlerOf(Graphic* hit) const;

  void Down(Vector2 p);
  void Move(Vector2 p);
  void Up(Vector2 p);
  void Cancel();

  World& world_;
  Input& input_;
  Video& video_;
  std::unordered_set<const void*> drawnTexts_;  // kept by the painter
  std::vector<const void*> forgottenTexts_;     // for the painter to drop
  bool listed_ = false;
  std::uint64_t shapes_ = 0;
  // The last layout: what it was made from, its grids' settings and its canvases' scales, and
  // the rectangles whose positions were written since.
  Basis laidOut_;
  std::vector<GridFields> grids_;
  std::vector<CanvasState> layoutCanvases_;
  std::vector<RectTransform*> moved_;
  // The kept list.
  Basis listedFrom_;
  std::vector<CanvasState> listedCanvases_;
  std::vector<Entry> entries_;
  std::vector<ScrollRect*> scrolls_;
  std::vector<Slider*> sliders_;
  std::vector<std::vector<const RectTransform*>> clips_;  // the view rectangles, outer first
  Press press_;
};

}  // namespace lf
