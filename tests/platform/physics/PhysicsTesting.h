// Helpers for the physics tests: an engine stepping one physics step per frame, objects with
// colliders and bodies, and a component that writes down the contact moments it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Project.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

namespace lf::test {

class ContactLog final : public Component {
  LF_COMPONENT(ContactLog)

 public:
  struct Entry {
    std::string moment;  // "begin", "stay" or "trigger"
    std::string other;   // the other object's name
    std::uint64_t frame;
    Vector2 normal, relativeVelocity;
    float y;  // this object's height as the handler saw it
  };
  std::vector<Entry> entries;
  std::function<void(ContactLog&, const Contact&)> onBegin;
  std::function<void(ContactLog&, Collider2D&)> onTrigger;

  int Count(std::string_view moment, std::string_view other = {}) const {
    int n = 0;
    for (const Entry& e : entries) n += e.moment == moment && (other.empty() || e.other == other);
    return n;
  }

 private:
  void Note(const char* moment, GameObject& other, Vector2 normal, Vector2 velocity) {
    entries.push_back({moment, other.Name(), Clock::Current().Frame(), normal, velocity,
                       transform().Position().y});
  }
  void OnContactBegin(const Contact& c) override {
    Note("begin", c.gameObject(), c.normal, c.relativeVelocity);
    if (onBegin) onBegin(*this, c);
  }
  void OnContactStay(const Contact& c) override {
    Note("stay", c.gameObject(), c.normal, c.relativeVelocity);
  }
  void OnTriggerEnter(Collider2D& other) override {
    Note("trigger", other.gameObject(), {}, {});
    if (onTrigger) onTrigger(*this, other);
  }
};

// The "physics" fixture: gravity (0, -10), layers Line 8, Obstacle 9, Ball 10, Ghost 11, and
// Ball and Ghost do not collide. One frame is one physics step.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr double kStep = Physics::kFixedStep;

  World& world() { return engine.world(); }
  Physics& physics() { return engine.engine().physics(); }
  static int Layer(std::string_view name) { return *ProjectSettings::Current().LayerIndex(name); }
  static LayerMask Mask(std::string_view name) { return {1u << Layer(name)}; }

  GameObject& Object(const std::string& name, Vector2 position, int layer = 0) {
    GameObject& o = world().CreateObject(name);
    o.transform().Position(position);
    o.Layer(layer);
    return o;
  }
  GameObject& StaticBox(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
    GameObject& o = Object(name, position, layer);
    o.AddComponent<BoxCollider2D>().size = size;
    return o;
  }
  // A dynamic ball.
  Rigidbody2D& Ball(const std::string& name, Vector2 position, float radius = 0.25f,
                    int layer = 0) {
    GameObject& o = Object(name, position, layer);
    o.AddComponent<CircleCollider2D>().radius = radius;
    return o.AddComponent<Rigidbody2D>();
  }
  static ContactLog& LogOf(GameObject& o) {
    auto* log = o.GetComponent<ContactLog>();
    return log ? *log : o.AddComponent<ContactLog>();
  }
  static ContactLog& LogOf(Component& c) { return LogOf(c.gameObject()); }

  void Steps(int count) { engine.Frames(count); }

  TestEngine engine{{.fixture = "physics", .frameTime = kStep}};
};

}  // namespace lf::test
