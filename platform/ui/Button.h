// A button: a press on it shows the pressed look, and the click fires when the pointer is
// released over the same button. The click runs the method bound in content ("Component.Method",
// checked against the registry when the content is read) and then the listeners added in code.
//
// The bound method runs on the component of that type on `target` when it is set; else on the
// button's own object or the nearest ancestor that has one; else on the first one in the scene
// (active ones first).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace lf {

struct ClickEvent {
  std::string handler;  // "Component.Method", or empty
  std::vector<std::function<void()>> listeners;

  void AddListener(std::function<void()> call) { listeners.push_back(std::move(call)); }
  void RemoveAllListeners() { listeners.clear(); }
  // Calls the listeners; one of them may add or remove listeners.
  void Notify() const {
    auto calls = listeners;
    for (auto& call : calls) call();
  }
};

// In content the event is its handler's name; code listeners are neither read nor copied.
template <>
struct FieldTraits<ClickEvent> {
  static void Read(const Json& j, ClickEvent& f, ReadContext& c);
  static Json Write(const ClickEvent& f, WriteContext&) { return f.handler; }
  static void Copy(const ClickEvent& s, ClickEvent& d, CopyContext&) { d.handler = s.handler; }
};

class Button final : public Selectable {
  LF_COMPONENT(Button)

 public:
  ClickEvent onClick;
  // Listeners told of a release over the button while it is not interactable, so that a
  // control the player is kept from using can still answer the touch (code only, not content).
  ClickEvent onRefusedClick;
  Ref<GameObject> target;
  // What shows the pressed and disabled looks (default: the Image or Text on the button).
  Ref<Graphic> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Held down with the pointer over it.
  bool IsPressed() const { return held_ && over_; }
  // Runs the click as a release over the button does.
  void Click();

  // The graphic that shows the button's state, and the tint it shows now.
  Graphic* TintedGraphic() const;
  Color Tint() const;

  void Fields(FieldVisitor& v) override {
    Selectable::Fields(v);
    v("onClick", onClick);
    v("target", target);
    v("targetGraphic", targetGraphic);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

 private:
  void OnDeactivate() override { held_ = over_ = false; }
  void PointerDown(Vector2) override { held_ = over_ = true; }
  void PointerMove(Vector2, bool over) override { over_ = over; }
  void PointerUp(Vector2, bool over) override;
  void PointerCancel() override { held_ = over_ = false; }
  Component* BoundComponent(std::string_view type) const;

  bool held_ = false, over_ = false;
};

}  // namespace lf
