/*
 * Builds colliders in a live physics world, changes sprites, transforms, fields or bodies, and
 * checks the resulting shapes after stepping. Shapes are examined in two ways: through a
 * collider's world bounds, and with a Linecast whose two ends are the same point, which asks
 * whether a collider covers that point. Changes are made between steps and read back after at
 * least one, since the shapes are brought up to date by stepping.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTesting.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace lf::test {
namespace {

using Collider2DTest = PhysicsTest;

// Compares the box round the collider in world space, so scale counts here while it doesn't in the
// `size` field.
void ExpectSize(const Collider2D& c, Vector2 size) {
  Bounds2D b = c.Bounds();
  EXPECT_NEAR(b.Size().x, size.x, 1e-4);
  EXPECT_NEAR(b.Size().y, size.y, 1e-4);
}

TEST_F(Collider2DTest, ABoxColliderTakesItsSpritesSize) {
  const Sprite* block = engine.engine().assets().Get<Sprite>("obstacle_block");
  const Sprite* bar = engine.engine().assets().Get<Sprite>("obstacle_bar");
  ASSERT_TRUE(block && bar);
  ASSERT_EQ(bar->Size(), (Vector2{4, 0.5f}));

  GameObject& a = Object("Block", {0, 0});
  a.AddComponent<SpriteRenderer>().sprite = block;
  auto& blockBox = a.AddComponent<BoxCollider2D>();
  // The sprite may also be given after the collider, in the same frame.
  GameObject& b = Object("Bar", {0, 5});
  auto& barBox = b.AddComponent<BoxCollider2D>();
  b.AddComponent<SpriteRenderer>().sprite = bar;
  GameObject& c = Object("Sized", {0, 10});
  c.AddComponent<SpriteRenderer>().sprite = bar;
  auto& sizedBox = c.AddComponent<BoxCollider2D>();
  sizedBox.size = {2, 3};
  auto& plainBox = Object("Plain", {0, 15}).AddComponent<BoxCollider2D>();

  // The sizes are settled by this step. A box without a size of its own takes the sprite's, the
  // explicit {2, 3} wins over the bar sprite, and without a sprite the box stays 1 by 1.
  Steps(1);
  EXPECT_EQ(blockBox.size, (Vector2{1, 1}));
  EXPECT_EQ(barBox.size, (Vector2{4, 0.5f}));
  EXPECT_EQ(sizedBox.size, (Vector2{2, 3}));
  EXPECT_EQ(plainBox.size, (Vector2{1, 1}));
  ExpectSize(barBox, {4, 0.5f});

  // From content, under the object's scale of 2.
  engine.engine().Start("Drop");
  auto& fromContent = *world().Find("Block")->GetComponent<BoxCollider2D>();
  Steps(1);
  EXPECT_EQ(fromContent.size, (Vector2{4, 0.5f}));
  // The field keeps the unscaled 4 by 0.5, and the object's scale of 2 makes it 8 by 1 in the
  // world.
  ExpectSize(fromContent, {8, 1});
}

TEST_F(Collider2DTest, AStaticColliderFollowsItsTransform) {
  struct Case {
    const char* name;
    std::function<void(GameObject& box, GameObject& parent)> change;
    Vector2 inside, outside;
  };
  // The points lie close to the new edges of a 1 by 1 box. Turned by 45 degrees, its corner
  // reaches 0.707 along x, so (0.6, 0) is covered; (0.45, 0.45) was covered before but is 0.636
  // from the centre, now past a side at 0.5. Scaled by {3, 0.5}, the half sizes are 1.5 and 0.25,
  // so 1.4 is in and 0.3 is out.
  const Case cases[] = {
      {"moved",
       [](GameObject& o, GameObject&) {
         o.transform().Position({5, 0});
       },
       {5.4f, 0},
       {0, 0}},
      {"turned",
       [](GameObject& o, GameObject&) { o.transform().Rotation(45); },
       {0.6f, 0},
       {0.45f, 0.45f}},
      {"scaled",
       [](GameObject& o, GameObject&) {
         o.transform().LocalScale({3, 0.5f, 1});
       },
       {1.4f, 0},
       {0, 0.3f}},
      {"its parent moved",
       [](GameObject&, GameObject& p) {
         p.transform().Position({0, 4});
       },
       {0, 4.4f},
       {0, 0}},
      {"its parent scaled",
       [](GameObject&, GameObject& p) {
         p.transform().LocalScale({2, 2, 1});
       },
       {0.9f, 0.9f},
       {1.1f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = Object("Parent", {0, 0});
    GameObject& box = StaticBox("Box", {0, 0}, {1, 1});
    box.transform().SetParent(&parent.transform());
    Steps(1);
    // Shows that the box covers the origin before the change, so the later results come from the
    // change itself.
    ASSERT_TRUE(physics().Linecast({0, 0}, {0, 0}));
    c.change(box, parent);
    Steps(1);
    EXPECT_TRUE(physics().Linecast(c.inside, c.inside));
    EXPECT_FALSE(physics().Linecast(c.outside, c.outside));
    // Takes the box with it, and the step after it completes the removal. Otherwise this box could
    // still cover a point that the next case expects to be free.
    world().Destroy(parent);
    Steps(1);
  }
}

TEST_F(Collider2DTest, ABallAsleepOnAMovedFloorFollowsIt) {
  GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1});
  Rigidbody2D& ball = Ball("Ball", {0, 0.3f});
  Steps(60);  // resting long enough to fall asleep
  ASSERT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);
  // The floor's top goes from 0 to -1, so the ball's resting height goes from 0.25 to -0.75. A
  // sleeping body isn't simulated, so it would hang in the air unless the move woke it.
  floor.transform().Position({0, -1.5f});
  Steps(40);
  EXPECT_NEAR(ball.transform().Position().y, -0.75f, 0.02f);
}

TEST_F(Collider2DTest, ALineSegmentIsStretchedThroughItsScaleEveryFrame) {
  GameObject& line = Object("Line", {0, 0});
  // With x scaled to 0, both ends of the segment fall on one point.
  line.transform().LocalScale({0, 1, 1});
  auto& edge = line.AddComponent<EdgeCollider2D>();
  Steps(1);
  EXPECT_TRUE(edge.Bounds().Empty());  // no length yet: no shape, and no complaint
  for (int frame = 1; frame <= 8; ++frame) {
    // The segment is 1 long unscaled, so its width equals the scale: 0.5 in the first frame and 4
    // in the eighth.
    line.transform().LocalScale({0.5f * static_cast<float>(frame), 1, 1});
    Steps(1);
    ExpectSize(edge, {0.5f * static_cast<float>(frame), 0});
  }
  Rigidbody2D& ball = Ball("Ball", {1.5f, 1});
  Steps(50);
  EXPECT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);  // rests on the stretched end
  for (const std::string& l : Log::Lines()) EXPECT_EQ(l.find("Collider"), std::string::npos) << l;
}

TEST_F(Collider2DTest, PolygonOutlines) {
  // An L: concave, so split; the notch at the top right is outside.
  auto& ell = Object("Ell", {0, 0}).AddComponent<PolygonCollider2D>();
  ell.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // Ten points round a circle: more than one Box2D polygon holds.
  auto& ring = Object("Ring", {10, 0}).AddComponent<PolygonCollider2D>();
  // The points below are appended, so any outline the collider starts with has to go first.
  ring.points.clear();
  for (int i = 0; i < 10; ++i) {
    // 0.6283185 is a tenth of a full turn, 36 degrees.
    float a = static_cast<float>(i) * 0.6283185f;
    ring.points.push_back({std::cos(a), std::sin(a)});
  }
  Steps(1);
  struct Case {
    const PolygonCollider2D* collider;
    Vector2 point;
    bool inside;
  };
  // The ring is a polygon of radius 1 with a corner at angle 0 and the middle of a side straight
  // up, where it reaches cos 18° = 0.95. So 0.9 is inside both ways, while (10.8, 0.8) is 1.13
  // from the centre and outside.
  const Case cases[] = {
      {&ell, {0.5f, 0.5f}, true},    {&ell, {1.5f, 0.5f}, true},  {&ell, {0.5f, 1.5f}, true},
      {&ell, {1.5f, 1.5f}, false},   {&ell, {2.5f, 0.5f}, false}, {&ring, {10, 0}, true},
      {&ring, {10.9f, 0}, true},     {&ring, {10, 0.9f}, true},   {&ring, {11.1f, 0}, false},
      {&ring, {10.8f, 0.8f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside)
        << c.collider->gameObject().Name() << " at " << c.point.x << ", " << c.point.y;
  }
  auto hit = physics().Linecast({3, 1.5f}, {0.5f, 1.5f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 1, 1e-4);  // into the notch, up to the inner wall
}

TEST_F(Collider2DTest, AnOutlineThatCrossesItselfIsRefusedOnce) {
  auto& bowTie = Object("BowTie", {0, 0}).AddComponent<PolygonCollider2D>();
  // In this order the sides (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5).
  bowTie.points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  Steps(1);
  for (int i = 1; i <= 3; ++i) {
    // A new scale before each step gives the collider a reason to rebuild its shape, and so a
    // chance to repeat the complaint.
    bowTie.transform().LocalScale({1.0f + static_cast<float>(i), 1, 1});
    Steps(1);
  }
  EXPECT_TRUE(bowTie.Bounds().Empty());
  EXPECT_FALSE(physics().Linecast({0.5f, 0.1f}, {0.5f, 0.1f}));
  int errors = 0;
  for (const std::string& l : Log::Lines()) {
    // The comparison adds 1 for each log line that names this collider.
    errors += l.find("PolygonCollider2D on 'BowTie'") != std::string::npos;
  }
  EXPECT_EQ(errors, 1);
}

TEST_F(Collider2DTest, ColliderFieldsChangedAfterwardsTakeEffect) {
  auto& circle = Object("Circle", {0, 0}).AddComponent<CircleCollider2D>();
  Steps(1);
  ExpectSize(circle, {1, 1});
  circle.radius = 2;
  circle.offset = {1, 0};
  // Radius 2 gives a width of 4, and the offset moves the circle to x from -1 to 3, so 2.9 is
  // covered.
  Steps(1);
  ExpectSize(circle, {4, 4});
  EXPECT_NEAR(circle.Bounds().Center().x, 1, 1e-4);
  EXPECT_TRUE(physics().Linecast({2.9f, 0}, {2.9f, 0}));
}

TEST_F(Collider2DTest, ABodyAddedOrRemovedLaterTakesOrGivesBackTheColliders) {
  GameObject& o = Object("Ball", {0, 0});
  auto& circle = o.AddComponent<CircleCollider2D>();
  Steps(5);
  EXPECT_EQ(circle.attachedRigidbody(), nullptr);
  EXPECT_EQ(o.transform().Position().y, 0);

  auto& body = o.AddComponent<Rigidbody2D>();
  // The collider belongs to the body as soon as the body is added, before any step.
  EXPECT_EQ(circle.attachedRigidbody(), &body);
  Steps(10);
  const float fallen = o.transform().Position().y;
  EXPECT_LT(fallen, -0.1f);
  // The shape moved with the body.
  EXPECT_NEAR(circle.Bounds().Center().y, fallen, 1e-4);

  world().Destroy(body);
  // Lets the removal finish before the height is read; a body still present could fall further.
  Steps(1);
  const float stopped = o.transform().Position().y;
  Steps(10);
  EXPECT_EQ(o.transform().Position().y, stopped);
  EXPECT_EQ(circle.attachedRigidbody(), nullptr);
  // The collider outlives its body and stays solid where the fall ended, not where it began.
  EXPECT_TRUE(physics().Linecast({0, stopped}, {0, stopped}));
}

}  // namespace
}  // namespace lf::test
