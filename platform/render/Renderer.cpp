/*
 * Keeps the active renderers in a list and builds the back-to-front draw order from it. Activation
 * inserts a renderer by instance id; deactivation or destruction takes it out. The order is sorted
 * afresh on each request, so a changed layer or order needs no notice.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/data/Project.h"
#include "platform/object/GameObject.h"

namespace lf {
namespace {

// Active renderers in creation order.
std::vector<Renderer*>& Active() {
  // One list per thread: a renderer must be activated, deactivated and destroyed on the thread
  // that draws it.
  static thread_local std::vector<Renderer*> renderers;
  return renderers;
}

std::string KnownLayers() {
  std::string out;
  for (const auto& name : ProjectSettings::Current().sortingLayers) {
    out += (out.empty() ? "" : ", ") + name;
  }
  return out;
}

}  // namespace

void FieldTraits<SortingLayerField>::Read(const Json& j, SortingLayerField& f, ReadContext& c) {
  std::string name;
  FieldTraits<std::string>::Read(j, name, c);
  // Anything but a string leaves the layer as it was, as an unknown name does.
  if (!j.is_string()) return;
  if (!ProjectSettings::Current().SortingLayerIndex(name)) {
    c.Error("unknown sorting layer '" + name + "' (the project has " + KnownLayers() + ")");
    return;
  }
  *f.name = std::move(name);
}

Renderer::~Renderer() { std::erase(Active(), this); }

int Renderer::SortingLayerIndex() const {
  const ProjectSettings& project = ProjectSettings::Current();
  if (auto index = project.SortingLayerIndex(sortingLayer)) return *index;
  return project.SortingLayerIndex("Default").value_or(0);
}

void Renderer::OnActivate() {
  auto& active = Active();
  // A renderer enabled again returns to its place by id: with 3 and 9 active, 5 goes between them.
  auto at = std::lower_bound(active.begin(), active.end(), this, [](Renderer* a, Renderer* b) {
    return a->InstanceId() < b->InstanceId();
  });
  active.insert(at, this);
}

void Renderer::OnDeactivate() { std::erase(Active(), this); }

void Renderer::SortingFields(FieldVisitor& v) {
  v("sortingLayer", sortingLayerField_);
  v("sortingOrder", sortingOrder);
}

std::vector<Renderer*> RenderersInDrawOrder() {
  struct Entry {
    int layer;
    int order;
    Renderer* renderer;
  };
  std::vector<Entry> entries;
  entries.reserve(Active().size());
  for (Renderer* r : Active()) {
    if (r->gameObject().Destroying()) continue;
    entries.push_back({r->SortingLayerIndex(), r->sortingOrder, r});
  }
  // Active() is in creation order, so a stable sort keeps that order among equals.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Layer 0 with order 5 comes before layer 1 with order -3.
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  std::vector<Renderer*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.renderer);
  return out;
}

void TrackRenderers(double now) {
  // Track must not activate or deactivate renderers: that would change the vector during this
  // walk.
  for (Renderer* r : Active()) r->Track(now);
}

}  // namespace lf
