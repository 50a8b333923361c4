// What a press can go to: buttons, sliders and scroll views. The interface (Ui.h) finds the
// nearest handler on the touched object or its ancestors and tells it what the pointer does,
// in screen pixels; `over` says whether the pointer is still over the handler's own object.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Field.h"

namespace lf {

class PointerHandler : public Component {
 protected:
  friend class Ui;
  virtual void PointerDown(Vector2 /*screen*/) {}
  virtual void PointerMove(Vector2 /*screen*/, bool /*over*/) {}
  virtual void PointerUp(Vector2 /*screen*/, bool /*over*/) {}
  // The press was taken away (by a scroll view) or its object went away.
  virtual void PointerCancel() {}
  // Sliders and scroll views keep a press that moves; a button hands it to its scroll view.
  virtual bool KeepsDrag() const { return false; }
};

// A control the player can be kept from using: it still takes the press, and does nothing.
class Selectable : public PointerHandler {
 public:
  bool interactable = true;

  void Fields(FieldVisitor& v) override { v("interactable", interactable); }
};

}  // namespace lf
