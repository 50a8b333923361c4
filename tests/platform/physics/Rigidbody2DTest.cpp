/*
 * Checks how a Rigidbody2D moves its object under gravity, set velocities, impulses and transform
 * writes, and how body types change that. Expected positions come from formulas in kStep, which
 * hold because each frame runs one physics step. The loops with cases that could touch one another
 * destroy their objects in between. The last tests feed in values that are infinite, not a number
 * or far too large, and check that the simulation stays bounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTesting.h"
#include "platform/automation/StateDump.h"

namespace lf::test {
namespace {

using Rigidbody2DTest = PhysicsTest;

// The size of the fixture's downward gravity; the formulas supply the minus sign.
constexpr float kGravity = 10;

TEST_F(Rigidbody2DTest, AStaticBallHangsFallsWhenDynamicAndFreezesAgain) {
  Rigidbody2D& ball = Ball("Ball", {0, 5});
  ball.BodyType(RigidbodyType2D::Static);
  Steps(50);
  EXPECT_EQ(ball.transform().Position().y, 5);
  EXPECT_EQ(ball.Velocity(), (Vector2{0, 0}));

  ball.BodyType(RigidbodyType2D::Dynamic);
  Steps(25);
  // 25 steps of 0.02 s make t = 0.5, so the fall is 10 * 0.5 * 0.52 / 2 = 2.6, from 5 to 2.4, and
  // the speed reaches 5.
  const float t = 25 * kStep;
  // Box2D integrates velocity first, so the fall is g t^2 / 2 plus half a step's worth.
  EXPECT_NEAR(ball.transform().Position().y, 5 - kGravity * t * (t + kStep) / 2, 1e-3);
  EXPECT_NEAR(ball.Velocity().y, -kGravity * t, 1e-3);

  ball.BodyType(RigidbodyType2D::Static);
  const float frozenAt = ball.transform().Position().y;
  EXPECT_EQ(ball.Velocity(), (Vector2{0, 0}));  // becoming static zeroes the velocity
  Steps(25);
  EXPECT_EQ(ball.transform().Position().y, frozenAt);

  // So a ball made dynamic again falls from rest.
  ball.BodyType(RigidbodyType2D::Dynamic);
  Steps(1);
  EXPECT_NEAR(ball.Velocity().y, -kGravity * kStep, 1e-4);
}

TEST_F(Rigidbody2DTest, AKinematicBodyKeepsItsVelocityAndIgnoresGravity) {
  Rigidbody2D& body = Ball("Body", {0, 0});
  Steps(10);
  const Vector2 v = body.Velocity();
  // The ten steps as a dynamic body give it about -2 to carry over. Without a real speed here,
  // keeping the velocity would prove nothing.
  ASSERT_LT(v.y, -1.0f);
  body.BodyType(RigidbodyType2D::Kinematic);
  const float y = body.transform().Position().y;
  Steps(10);
  EXPECT_EQ(body.Velocity(), v);
  EXPECT_NEAR(body.transform().Position().y, y + v.y * 10 * kStep, 1e-4);
}

TEST_F(Rigidbody2DTest, VelocityAndGravityScale) {
  struct Case {
    float gravityScale;
    Vector2 velocity;
  };
  for (const Case& c : {Case{0, {3, 0}}, Case{1, {0, 0}}, Case{2, {-1, 4}}}) {
    SCOPED_TRACE(c.gravityScale);
    Rigidbody2D& ball = Ball("Ball", {0, 0});
    ball.gravityScale = c.gravityScale;
    ball.Velocity(c.velocity);
    Steps(50);
    const float t = 50 * kStep;
    const float g = kGravity * c.gravityScale;
    EXPECT_NEAR(ball.transform().Position().x, c.velocity.x * t, 1e-3);
    // For the last case t = 1 and g = 20: the height is 4 - 20 * 1.02 / 2 = -6.2 and the final
    // velocity 4 - 20 = -16.
    EXPECT_NEAR(ball.transform().Position().y, c.velocity.y * t - g * t * (t + kStep) / 2, 1e-3);
    EXPECT_NEAR(ball.Velocity().y, c.velocity.y - g * t, 1e-3);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(Rigidbody2DTest, AnImpulseChangesTheVelocityByItOverTheMass) {
  struct Case {
    float mass;
    float expected;
  };
  const float area = 3.14159265f * 0.5f * 0.5f;  // mass 0: the circle's area at density 1
  // An impulse of 2 gives 2 / 1 = 2 and 2 / 4 = 0.5. With mass 0 the circle's area of about 0.785
  // serves as the mass, giving about 2.55.
  for (const Case& c : {Case{1, 2}, Case{4, 0.5f}, Case{0, 2 / area}}) {
    SCOPED_TRACE(c.mass);
    Rigidbody2D& ball = Ball("Ball", {0, 0}, 0.5f);
    ball.gravityScale = 0;
    ball.mass = c.mass;
    Steps(1);
    ball.AddForce({2, 0}, ForceMode2D::Impulse);
    // Read without a step in between, since an impulse changes the velocity at once.
    EXPECT_NEAR(ball.Velocity().x, c.expected, 1e-4);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(Rigidbody2DTest, ATransformWrittenBetweenStepsMovesTheBodyThere) {
  Rigidbody2D& ball = Ball("Ball", {0, 0});
  ball.gravityScale = 0;
  ball.Velocity({1, 0});
  Steps(10);
  ball.transform().Position({5, 5});
  Steps(1);
  EXPECT_NEAR(ball.transform().Position().x, 5 + kStep, 1e-5);  // velocity kept
  EXPECT_NEAR(ball.transform().Position().y, 5, 1e-5);

  // Moving the parent of a body's object moves the body too.
  GameObject& parent = Object("Parent", {0, 0});
  ball.transform().SetParent(&parent.transform());
  parent.transform().Position({-3, 0});
  Steps(1);
  // The parent was at the origin when the ball was attached, so its move shifts the ball by
  // exactly -3. With two steps at speed 1 since {5, 5}, that is 5 + 0.04 - 3 = 2.04.
  EXPECT_NEAR(ball.transform().Position().x, 5 + 2 * kStep - 3, 1e-4);
}

TEST_F(Rigidbody2DTest, RotationIsWrittenBackUnlessFrozen) {
  for (bool frozen : {false, true}) {
    Rigidbody2D& wheel = Ball("Wheel", {0, 0});
    wheel.gravityScale = 0;
    // Damping would slow the spin, and 50 steps of 0.02 s at 90 degrees per second would end short
    // of 90.
    wheel.angularDamping = 0;
    wheel.freezeRotation = frozen;
    wheel.AngularVelocity(90);
    Steps(50);
    EXPECT_NEAR(wheel.transform().Rotation(), frozen ? 0 : 90, 1e-3)
        << (frozen ? "frozen" : "free");
    world().Destroy(wheel.gameObject());
    Steps(1);
  }
}

TEST_F(Rigidbody2DTest, AFastBallDoesNotPassThroughAThinSegment) {
  struct Case {
    const char* name;
    bool edge;
    float speed;
    CollisionDetectionMode2D mode;
  };
  // One step covers 0.3 at speed 15 and 1.6 at 80, more than the ball's width of 0.2 plus the
  // box's 0.02. Tested only where each step ends, the ball could be on one side and then on the
  // other without ever overlapping the line.
  const Case cases[] = {
      {"thin box, 15 units/s", false, 15, CollisionDetectionMode2D::Continuous},
      {"edge, 15 units/s", true, 15, CollisionDetectionMode2D::Continuous},
      {"thin box, 80 units/s", false, 80, CollisionDetectionMode2D::Continuous},
      {"edge, 80 units/s, discrete: still swept against static shapes", true, 80,
       CollisionDetectionMode2D::Discrete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& line = Object("Line", {0, 0}, Layer("Line"));
    line.transform().LocalScale({4, 1, 1});  // stretched like a drawn stroke
    if (c.edge) {
      line.AddComponent<EdgeCollider2D>();
    } else {
      line.AddComponent<BoxCollider2D>().size = {1, 0.02f};
    }
    Rigidbody2D& ball = Ball("Ball", {0, 1}, 0.1f);
    ball.gravityScale = 0;
    ball.collisionDetection = c.mode;
    ball.Velocity({0, -c.speed});
    ContactLog& log = LogOf(ball);
    Steps(20);
    // Unstopped, even the slower ball would be at 1 - 20 * 0.3 = -5 by now.
    EXPECT_GT(ball.transform().Position().y, 0);
    EXPECT_EQ(log.Count("begin", "Line"), 1);
    world().Destroy(line);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(Rigidbody2DTest, TheDumpShowsTheTypeAndVelocity) {
  Rigidbody2D& ball = Ball("Ball", {0, 0});
  ball.BodyType(RigidbodyType2D::Kinematic);
  ball.Velocity({1.5f, -2});
  ball.GetComponent<CircleCollider2D>()->Enabled(false);
  // No step has run, so the dump must show what the setters were given. The numbers are exact in
  // binary, which allows comparing them with equality.
  nlohmann::json dump = DumpObject(ball.gameObject())["components"];
  EXPECT_EQ(dump["Rigidbody2D"]["bodyType"], "Kinematic");
  EXPECT_EQ(dump["Rigidbody2D"]["velocity"], nlohmann::json::array({1.5f, -2.0f}));
  EXPECT_EQ(dump["CircleCollider2D"]["enabled"], false);
  EXPECT_EQ(dump["CircleCollider2D"]["radius"], 0.25f);
}

// Box2D aborts the process on a position it cannot hold; game code and input can produce any
// float. Bodies and static colliders are placed where Box2D can hold them instead.
TEST_F(Rigidbody2DTest, PositionsAndSpeedsBeyondTheWorldAreHeldAtItsEdge) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector2 position;
  };
  const Case cases[] = {
      {"huge", {1e30f, -1e30f}}, {"infinite", {inf, -inf}}, {"not a number", {nan, nan}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Walls and balls stay in the world from case to case, so the case name keeps their names
    // apart.
    GameObject& wall = StaticBox(std::string("Wall ") + c.name, c.position, {1, 1});
    Rigidbody2D& ball = Ball(std::string("Ball ") + c.name, c.position);
    Steps(1);
    // The first step took the position from newly made objects; writing it again tests the path
    // for a body and a collider that already exist.
    ball.transform().Position(c.position);
    ball.transform().Rotation(nan);
    wall.transform().Position(c.position);
    ball.Velocity(c.position);
    ball.AddForce(c.position, ForceMode2D::Impulse);
    Steps(2);
    // Where the edge held it, give or take what its speed carried it in two steps.
    const Vector3 p = ball.transform().Position();
    // A comparison with NaN is false, so this fails for a position that is not a number as well as
    // for one too far out.
    EXPECT_LE(std::abs(p.x), kWorldEdge + 10) << p.x;
    EXPECT_LE(std::abs(p.y), kWorldEdge + 10) << p.y;
  }
  // The world goes on: a ball in the field still falls.
  Rigidbody2D& ball = Ball("Faller", {0, 5});
  Steps(10);
  EXPECT_LT(ball.transform().Position().y, 5);
}

TEST_F(Rigidbody2DTest, AHugeOrNonsenseFrameTimeIsNotCaughtUpForEver) {
  Rigidbody2D& ball = Ball("Ball", {0, 0});
  ball.gravityScale = 0;
  ball.Velocity({1, 0});
  // Simulate is called directly because Steps would pass the fixture's fixed frame time. NaN and a
  // negative time must run no step at all, which leaves x at exactly 0.
  physics().Simulate(std::numeric_limits<double>::quiet_NaN());
  physics().Simulate(-1);
  EXPECT_EQ(ball.transform().Position().x, 0);
  // Finite, but far more steps than could ever be run. The count is cut to kMaxStepsPerFrame, so
  // at speed 1 the ball moves that many times kStep.
  physics().Simulate(1e308);
  EXPECT_NEAR(ball.transform().Position().x, Physics::kMaxStepsPerFrame * kStep, 1e-3);
}

}  // namespace
}  // namespace lf::test
