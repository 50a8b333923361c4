/*
 * Registers the drawing components, and exposes LineDemo's Clear as a method that can be found by
 * its name.
 */
#include "game/drawing/DrawingTypes.h"

#include "game/drawing/Line.h"
#include "game/drawing/LineDemo.h"
#include "game/drawing/LineFactory.h"

namespace linefall {

void RegisterDrawingTypes(lf::Registry& r) {
  r.Component<Line>();
  r.Component<LineFactory>();
  r.Component<LineDemo>();
  r.Method<LineDemo>("Clear", &LineDemo::Clear);
}

}  // namespace linefall
