// What the world draws: renderers (sprites, trails) join the draw list while they are active and
// enabled, and are drawn back to front by sorting layer (the project's order), then order in the
// layer, then creation order.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Field.h"

namespace lf {

class CameraView;
class Painter;

// A renderer's sorting layer as a field: a name that must be one of the project's sorting
// layers when it is read from content. It stands for the std::string it points at, so that
// the renderer's public member stays a plain string.
struct SortingLayerField {
  std::string* name;
};

template <>
struct FieldTraits<SortingLayerField> {
  static void Read(const Json& j, SortingLayerField& f, ReadContext& c);
  static Json Write(const SortingLayerField& f, WriteContext&) { return *f.name; }
  static void Copy(const SortingLayerField& s, SortingLayerField& d, CopyContext&) {
    *d.name = *s.name;
  }
};

class Renderer : public Component {
 public:
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  ~Renderer() override;

  // The index of sortingLayer in the project's list; a name the project does not know (set by
  // code) sorts as "Default" would.
  int SortingLayerIndex() const;

  // Draws through `view`; only called while active and enabled.
  virtual void Draw(Painter& painter, const CameraView& view) = 0;
  // Every frame, drawn or not, before drawing (`now`: game time in seconds).
  virtual void Track(double /*now*/) {}

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  // sortingLayer and sortingOrder, for the subclass's Fields.
  void SortingFields(FieldVisitor& v);

 private:
  SortingLayerField sortingLayerField_{&sortingLayer};
};

// Every active renderer, in draw order (back to front). Objects destroyed this frame are left
// out: they take no further part in the frame.
std::vector<Renderer*> RenderersInDrawOrder();
// Calls Track on every active renderer.
void TrackRenderers(double now);

}  // namespace lf
