/*
 * Casts segments through a fixed set of shapes and checks the first hit's object, fraction,
 * normal, point and distance. SetUp spaces the shapes 3 apart so that a short cast meets one of
 * them, and longer ones test which is nearest. The later tests change the trigger setting or the
 * objects between casts, to show which changes count at once and which are checked after a step.
 */
#include <gtest/gtest.h>

#include <optional>

#include "PhysicsTesting.h"

namespace lf::test {
namespace {

class LinecastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    const int obstacle = Layer("Obstacle");
    StaticBox("Block", {0, 0}, {1, 1}, obstacle);
    Object("Round", {3, 0}, obstacle).AddComponent<CircleCollider2D>().radius = 0.5f;
    StaticBox("Far", {6, 0}, {1, 1}, obstacle);
    Object("Tri", {0, 3}, obstacle).AddComponent<PolygonCollider2D>().points = {
        {-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
    Object("Segment", {0, -3}, Layer("Line")).AddComponent<EdgeCollider2D>().points = {{-1, 0},
                                                                                       {1, 0}};
    StaticBox("Zone", {0, -6}, {1, 1}, obstacle).GetComponent<BoxCollider2D>()->isTrigger = true;
    Steps(1);
  }

  // A null layer means all layers. The result is empty when nothing is hit, so callers must test
  // it before reading it.
  std::optional<RaycastHit2D> Cast(Vector2 start, Vector2 end, const char* layer) {
    return physics().Linecast(start, end, layer ? Mask(layer) : Physics::kAllLayers);
  }
};

TEST_F(LinecastTest, FirstHitAlongTheSegment) {
  struct Case {
    const char* name;
    Vector2 start, end;
    const char* layer;  // null: every layer
    const char* hit;    // null: nothing
    float fraction;
    Vector2 normal;
  };
  // Fractions run from start to end: from x = -2 to 2 the box's face at -0.5 is 1.5 / 4 = 0.375
  // along. A cast that starts inside a shape hits at 0 with a normal against its direction, so
  // going up gives {0, -1}; a point has no direction and gives {0, 0}. The excluded box is passed
  // through to the segment at y = -3, 3.1 of 5.2 away.
  const Case cases[] = {
      {"a box", {-2, 0}, {2, 0}, "Obstacle", "Block", 0.375f, {-1, 0}},
      {"a circle", {3, 2}, {3, -2}, "Obstacle", "Round", 0.375f, {0, 1}},
      {"a polygon", {0, 1.5f}, {0, 4.5f}, "Obstacle", "Tri", 1 / 3.0f, {0, -1}},
      {"a segment from above", {0, -2}, {0, -4}, "Line", "Segment", 0.5f, {0, 1}},
      {"a segment from below", {0, -4}, {0, -2}, "Line", "Segment", 0.5f, {0, -1}},
      {"a trigger", {-2, -6}, {2, -6}, "Obstacle", "Zone", 0.375f, {-1, 0}},
      {"every layer", {-2, 0}, {2, 0}, nullptr, "Block", 0.375f, {-1, 0}},
      {"nothing in the way", {-2, 1.5f}, {2, 1.5f}, "Obstacle", nullptr, 0, {}},
      {"short of the box", {-2, 0}, {-0.6f, 0}, "Obstacle", nullptr, 0, {}},
      {"the mask leaves the box out", {-2, 0}, {2, 0}, "Line", nullptr, 0, {}},
      {"the nearer of two", {-2, 0}, {8, 0}, "Obstacle", "Block", 0.15f, {-1, 0}},
      {"the nearer of two, the other way", {8, 0}, {-2, 0}, "Obstacle", "Far", 0.15f, {1, 0}},
      {"from inside a box", {0.1f, 0.1f}, {0.1f, 5.1f}, "Obstacle", "Block", 0, {0, -1}},
      {"from inside a circle", {3.2f, 0}, {3.2f, -5}, "Obstacle", "Round", 0, {0, 1}},
      {"from inside a polygon", {0, 2.8f}, {4, 2.8f}, "Obstacle", "Tri", 0, {-1, 0}},
      {"from inside a box the mask leaves out",
       {0.1f, 0.1f},
       {0.1f, -5.1f},
       "Line",
       "Segment",
       3.1f / 5.2f,
       {0, 1}},
      {"a point inside", {0.2f, 0.2f}, {0.2f, 0.2f}, "Obstacle", "Block", 0, {0, 0}},
      {"a point outside", {1, 1}, {1, 1}, "Obstacle", nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Cast(c.start, c.end, c.layer);
    // The name in the message is read only when the expectation fails, which is when there is a
    // hit to read. The continue keeps an empty result from the checks below.
    if (!c.hit) {
      EXPECT_FALSE(hit) << "hit " << hit->gameObject().Name();
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().Name(), c.hit);
    EXPECT_NEAR(hit->fraction, c.fraction, 1e-4);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
    // Built from the expected fraction, not the returned one, so point and distance are checked
    // independently of what the hit reports as its fraction.
    Vector2 point = c.start + (c.end - c.start) * c.fraction;
    EXPECT_NEAR(hit->point.x, point.x, 1e-4);
    EXPECT_NEAR(hit->point.y, point.y, 1e-4);
    EXPECT_NEAR(hit->distance, (c.end - c.start).Magnitude() * c.fraction, 1e-4);
  }
}

TEST_F(LinecastTest, TriggersMayBeLeftOut) {
  // Takes effect on the very next cast, with no step between.
  physics().queriesHitTriggers = false;
  EXPECT_FALSE(Cast({-2, -6}, {2, -6}, "Obstacle"));
  EXPECT_FALSE(Cast({0, -6}, {0, -6.1f}, "Obstacle"));  // from inside
  physics().queriesHitTriggers = true;
  EXPECT_TRUE(Cast({-2, -6}, {2, -6}, "Obstacle"));
}

TEST_F(LinecastTest, CastsSeeWhatChangedThisFrame) {
  // Made this frame: found at once, without waiting for a step.
  GameObject& wall = StaticBox("Wall", {-10, 0}, {1, 1}, Layer("Obstacle"));
  auto hit = Cast({-12, 0}, {-8, 0}, "Obstacle");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().Name(), "Wall");

  // Destroyed, disabled or deactivated this frame: not found any more.
  world().Destroy(*world().Find("Block"));
  world().Find("Round")->GetComponent<CircleCollider2D>()->Enabled(false);
  world().Find("Far")->SetActive(false);
  // This line runs through Block, Round and Far, so one miss covers all three changes. The
  // zero-length cast after it asks the same of a start inside Block.
  EXPECT_FALSE(Cast({-2, 0}, {8, 0}, "Obstacle"));
  EXPECT_FALSE(Cast({0, 0}, {0, 0}, "Obstacle"));

  // Moved to another layer: found under that one after the next step.
  wall.Layer(Layer("Line"));
  Steps(1);
  EXPECT_FALSE(Cast({-12, 0}, {-8, 0}, "Obstacle"));
  hit = Cast({-12, 0}, {-8, 0}, "Line");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().Name(), "Wall");
}

}  // namespace
}  // namespace lf::test
