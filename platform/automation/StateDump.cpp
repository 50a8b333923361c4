/*
 * Builds a JSON snapshot of a running engine. StateDump reads the clock, scene, screen, paint
 * figures and store, then has the world visit its objects and turns each into JSON through
 * DumpObject, which writes component state through the components' own field visitors. The log,
 * the opened addresses and the caller's sections come last.
 */
#include "platform/automation/StateDump.h"

#include <map>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/render/Video.h"

namespace lf {

using Json = nlohmann::json;

Json DumpObject(const GameObject& o) {
  const Transform& t = o.transform();
  Vector3 p = t.Position(), lp = t.LocalPosition(), ls = t.LocalScale();
  Json components = Json::object();
  std::map<std::string, int, std::less<>> seen;
  WriteContext context;
  for (const auto& c : o.Components()) {
    // The transform is the object's own members above.
    if (c->TypeName() == Transform::kTypeName) continue;
    std::string key(c->TypeName());
    // Keys must be unique, or a second component of one type would replace the first. Counting
    // uses the plain name, so three of type Text become "Text", "Text#2" and "Text#3".
    if (int n = ++seen[key]; n > 1) key += "#" + std::to_string(n);
    Json state = WriteFields(context, true, [&c](FieldVisitor& v) { c->Fields(v); });
    // Written only when false, so a missing "enabled" means the component is enabled.
    if (!c->Enabled()) state["enabled"] = false;
    components[key] = std::move(state);
  }
  return {{"path", World::PathOf(o)},
          {"name", o.Name()},
          {"tag", o.Tag()},
          {"layer", o.Layer()},
          {"active", o.ActiveSelf()},
          {"activeInHierarchy", o.ActiveInHierarchy()},
          {"position", {p.x, p.y, p.z}},
          {"localPosition", {lp.x, lp.y, lp.z}},
          {"localScale", {ls.x, ls.y, ls.z}},
          {"rotation", t.Rotation()},
          {"components", std::move(components)}};
}

Json StateDump(Engine& engine, const std::vector<DumpSection>& sections) {
  Json dump;
  dump["time"] = engine.clock().Now();
  dump["frame"] = engine.clock().Frame();
  dump["scene"] = engine.scenes().ActiveName();
  dump["sceneIndex"] = engine.scenes().ActiveIndex();
  dump["screen"] = {engine.video().Width(), engine.video().Height()};
  dump["paint"] = {{"frame", engine.video().LastFramePaint()},
                   {"sceneMost", engine.video().MostFramePaint()}};

  Json store = Json::object();
  for (const auto& entry : engine.store().Entries()) {
    // Visiting the variant stores each value as its own JSON type rather than as text.
    std::visit([&](const auto& v) { store[entry.first] = v; }, entry.second);
  }
  dump["store"] = std::move(store);

  Json objects = Json::array();
  engine.world().VisitAll([&](GameObject& o) { objects.push_back(DumpObject(o)); });
  dump["objects"] = std::move(objects);

  dump["log"] = Log::Lines();
  dump["openedUrls"] = engine.app().OpenedUrls().Items();
  // Sections are built after the built-in members, so one that reuses a name such as "log"
  // replaces that member.
  for (const auto& section : sections) dump[section.name] = section.build();
  return dump;
}

}  // namespace lf
