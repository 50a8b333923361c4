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

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"
#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"

namespace lf {

class Canvas;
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
  // What a press at the point would go to: none over nothing or over a backdrop.
  PointerHandler* HandlerAt(Vector2 screen);

  // The drag threshold in screen pixels on the canvas of `t`.
  static float DragThresholdPixels(const Transform& t);

  // A text element going away: the painter drops what it keeps for it when it next draws.
  void ForgetText(const void* owner);

  static Ui& Current();
  // The running interface, or none (after the engine has gone).
  static Ui* Running();

 private:
  struct Entry {
    Graphic* graphic;
    UiRect rect;
    std::optional<ScreenRect> clip;
    Color tint;
    float canvasScale;
    bool behindWorld;  // on a canvas drawn before the world
  };
  struct Press {
    bool active = false;
    Ref<PointerHandler> target;  // none: the press landed on nothing or on a backdrop
    Ref<ScrollRect> scroll;      // where a button's press goes once it moves
    Vector2 start;
  };

  // Lays out and lists this frame's graphics in drawing order, for the moment only: the list is
  // dropped when the outermost Listing ends, never kept across frames.
  class Listing;
  void Collect();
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
  std::vector<Entry> entries_;
  std::vector<ScrollRect*> scrolls_;
  Press press_;
};

}  // namespace lf
