// Components: the parts an object is made of. The engine calls a component at fixed moments of
// its life (see the hooks below); the order within a frame is documented in engine/Engine.cpp.
#pragma once

#include <memory>
#include <string_view>

#include "platform/object/Ref.h"

namespace lf {

class Collider2D;
class FieldVisitor;
class GameObject;
class Transform;
class World;
struct Contact;

// Gives a component class its type name: the name content, the registry and the state dump use.
#define LF_COMPONENT(Name)                                                                     \
 public:                                                                                       \
  static constexpr std::string_view kTypeName = #Name;                                         \
  std::string_view TypeName() const override { return kTypeName; }                             \
  std::unique_ptr<::lf::Component> Fresh() const override { return std::make_unique<Name>(); } \
                                                                                               \
 private:

class Component : public Object {
 public:
  Component() = default;

  virtual std::string_view TypeName() const = 0;
  // A new, default component of the same class (fields are copied separately).
  virtual std::unique_ptr<Component> Fresh() const = 0;

  // Editor-set fields for content, copies and the state dump (see content/Field.h).
  virtual void Fields(FieldVisitor&) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The world of its object: live components only (a template's have none).
  World& world() const;

  bool Enabled() const { return enabled_; }
  void Enabled(bool value);
  // Enabled, on an object that is active in the hierarchy, and not being destroyed.
  bool ActiveAndEnabled() const;
  // It or its object was destroyed this frame: it takes no further part.
  bool Destroying() const;

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void OnCreate() {}      // once, before any first-frame step; on first activation
  virtual void OnActivate() {}    // each time it becomes active and enabled
  virtual void OnDeactivate() {}  // each time it stops being active and enabled
  virtual void FirstFrame() {}    // once, in the first frame step in which it is active
  virtual void EveryFrame() {}    // every frame while active, from its first frame on
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnContactBegin(const Contact&) {}         // its collider first touches another
  virtual void OnContactStay(const Contact&) {}          // every physics step while they touch
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}  // another collider enters its trigger

  // Only Behaviours take part in the frame steps; engine parts run from their systems.
  bool takesFrames_ = false;

 private:
  friend class World;
  friend class GameObject;
  friend class Physics;  // delivers the contact and trigger moments

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool activated_ = false;
  bool started_ = false;
  bool destroying_ = false;
  std::size_t frameSlot_ = 0;
};

}  // namespace lf
