// One-way colliders: solid to what comes down onto their top face, passed through otherwise.
#include <gtest/gtest.h>

#include "PhysicsTesting.h"

namespace lf::test {
namespace {

// A 4 x 0.3 ledge at the origin, turned by `rotation`, with a ball of radius 0.25.
struct Ledge {
  GameObject& object;
  Collider2D& collider;
};

class OneWayLedgeTest : public PhysicsTest {
 protected:
  Ledge MakeLedge(float rotation) {
    GameObject& o = StaticBox("Ledge", {0, 0}, {4, 0.3f});
    o.transform().Rotation(rotation);
    auto& box = *o.GetComponent<BoxCollider2D>();
    box.oneWay = true;
    return {o, box};
  }
};

TEST_F(OneWayLedgeTest, ABallIsHeldOnlyWhereItMeetsTheTopFace) {
  struct Case {
    const char* what;
    float rotation;
    Vector2 from, velocity;
    bool held;
  };
  const Case cases[] = {
      {"from below", 0, {0, -1.5f}, {0, 5}, false},
      {"from above", 0, {0, 1.5f}, {0, -5}, true},
      {"from the left", 0, {-3, 0}, {5, 0}, false},
      {"from the right", 0, {3, 0}, {-5, 0}, false},
      {"upside down, from above", 180, {0, 1.5f}, {0, -5}, false},
      {"upside down, from below", 180, {0, -1.5f}, {0, 5}, true},
      {"on its side, onto its top", 90, {-1.5f, 1}, {5, 0}, true},
      {"on its side, onto its bottom", 90, {1.5f, 1}, {-5, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ledge ledge = MakeLedge(c.rotation);
    Rigidbody2D& ball = Ball("Ball", c.from);
    ball.gravityScale = 0;
    ball.Velocity(c.velocity);
    ContactLog& log = LogOf(ball);
    Steps(60);  // 1.2 s: well past the ledge at 5 units a second
    const Vector2 at{ball.transform().Position().x, ball.transform().Position().y};
    if (c.held) {
      EXPECT_EQ(log.Count("begin", "Ledge"), 1);
      // Stopped against the face it came to: 0.15 + 0.25 from the ledge's middle.
      EXPECT_NEAR(at.x * c.velocity.x + at.y * c.velocity.y, -0.4f * 5, 0.05f);
    } else {
      EXPECT_TRUE(log.entries.empty()) << "nothing is heard of a ledge passed through";
      EXPECT_GT(at.x * c.velocity.x + at.y * c.velocity.y, 2.0f * 5) << "went on through";
      EXPECT_NEAR(ball.Velocity().x, c.velocity.x, 1e-3);
      EXPECT_NEAR(ball.Velocity().y, c.velocity.y, 1e-3);
    }
    world().Destroy(ledge.object);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

// Under gravity: thrown up through the ledge, the ball lands on it if it clears it, and falls
// back through if it does not (it is let through until the two have parted).
TEST_F(OneWayLedgeTest, ABallThrownUpThroughItLandsOnTopOnlyIfItClearsIt) {
  struct Case {
    float speed;
    bool lands;
  };
  // From y = -1, gravity 10: a throw of 6 peaks 1.8 above, clear of the top (at 0.15 + 0.25);
  // a throw of 4.6 peaks at 0.06, inside the ledge.
  for (const Case& c : {Case{6, true}, Case{4.6f, false}}) {
    SCOPED_TRACE(c.speed);
    Ledge ledge = MakeLedge(0);
    Rigidbody2D& ball = Ball("Ball", {0.5f, -1});
    ball.Velocity({0, c.speed});
    ContactLog& log = LogOf(ball);
    Steps(100);
    if (c.lands) {
      EXPECT_NEAR(ball.transform().Position().y, 0.4f, 0.02f) << "resting on the top";
      EXPECT_EQ(log.Count("begin", "Ledge"), 1) << "the landing only";
      EXPECT_GT(log.Count("stay", "Ledge"), 10);
    } else {
      EXPECT_LT(ball.transform().Position().y, -5) << "fell back through";
      EXPECT_TRUE(log.entries.empty());
    }
    world().Destroy(ledge.object);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

}  // namespace
}  // namespace lf::test
