/*
 * Turns a pointer release into a click, and a click into a call on a component found by type name.
 * The handler's name is checked when content is read, but its component is looked up anew at each
 * click, so it may appear or go in between.
 */
#include "platform/ui/Button.h"

#include "platform/content/Registry.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace lf {

void FieldTraits<ClickEvent>::Read(const Json& j, ClickEvent& f, ReadContext& c) {
  if (j.is_null()) {
    f.handler.clear();
    return;
  }
  if (!detail::ExpectType(j, Json::value_t::string, "a method name \"Component.Method\"", c)) {
    return;
  }
  std::string name = j.get<std::string>();
  // Methods must be registered before content is read; an unknown name leaves the old handler in
  // place.
  if (!name.empty() && !Registry::Instance().FindMethod(name)) {
    c.Error("unknown button method '" + name + "'");
    return;
  }
  f.handler = std::move(name);
}

Graphic* Button::TintedGraphic() const {
  if (targetGraphic) return targetGraphic.get();
  return gameObject().GetComponent<Graphic>();
}

Color Button::Tint() const {
  if (!interactable) return disabledColor;
  return IsPressed() ? pressedColor : Color::White();
}

void Button::PointerUp(Vector2, bool over) {
  const bool released = held_ && over;
  // Cleared before the click runs, so a handler that asks for IsPressed or Tint sees the button
  // released.
  held_ = over_ = false;
  if (!released) return;
  if (interactable) {
    Click();
    return;
  }
  onRefusedClick.Notify();
}

Component* Button::BoundComponent(std::string_view type) const {
  auto on = [type](const GameObject& o) -> Component* {
    for (const auto& c : o.Components()) {
      if (c->TypeName() == type && !c->Destroying()) return c.get();
    }
    return nullptr;
  };
  // A set target is final: without a matching component there, the search does not go on to the
  // ancestors.
  if (target) return on(*target);
  for (Transform* t = &transform(); t; t = t->Parent()) {
    if (Component* c = on(t->gameObject())) return c;
  }
  World* world = gameObject().world();
  if (!world) return nullptr;
  Component* active = nullptr;
  Component* any = nullptr;
  world->VisitAll([&](GameObject& o) {
    // The visit itself is not cut short; once an active match is found, the remaining objects are
    // passed over.
    if (active) return;
    Component* c = on(o);
    if (c && o.ActiveInHierarchy()) active = c;
    if (c && !any) any = c;
  });
  return active ? active : any;
}

// Does not test interactable, which PointerUp does, so a call from code clicks a disabled button
// too.
void Button::Click() {
  if (!onClick.handler.empty()) {
    const Registry::BoundMethod* method = Registry::Instance().FindMethod(onClick.handler);
    Component* c = method ? BoundComponent(method->component) : nullptr;
    if (c) {
      method->call(*c);
    } else {
      Log::Error("Button " + World::PathOf(gameObject()) + ": no component for " + onClick.handler);
    }
  }
  onClick.Notify();
}

}  // namespace lf
