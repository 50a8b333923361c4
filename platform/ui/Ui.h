// The interface layer: canvases over the world, laid out from a 1080x1920 reference, and the
// routing of the primary pointer to the topmost pressable element (buttons, sliders, scroll
// views). Routing runs right after input is sampled, so clicks land before the frame's steps.
#pragma once

#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace lf {

class Input;
class Painter;
class Video;
class World;

class Ui {
 public:
  Ui(World& world, Input& input, Video& video);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // Lays the canvases out for the screen and dispatches this frame's pointer events.
  void RoutePointer();

  // Draws every canvas over the world, in canvas order (called by Video::Draw).
  void Draw(Painter& painter);

  // For the harness: the centre, in screen pixels, of the index-th (hierarchy order) visible and
  // pressable button whose click is bound to `handler` ("Component.Method"), or whose object is
  // named so when `byName`; nothing (with the reason) when there is none or something that takes
  // touches covers its centre.
  std::optional<Vector2> PressPoint(const std::string& handler, int index, bool byName,
                                    std::string& why);

  static Ui& Current();

 private:
  World& world_;
  Input& input_;
  Video& video_;
};

}  // namespace lf
