/*
 * Hangs a plank on a HingeJoint2D and checks that the pivot stays put while gravity or a dropped
 * ball turns the plank. The hinge takes hold during a step, so Holding is checked after stepping.
 * Angles are in degrees and negative when the right end goes down. The last test takes away the
 * body or the hinge in several ways and keeps the world stepping.
 */
#include "platform/physics/HingeJoint2D.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTesting.h"
#include "platform/automation/StateDump.h"

namespace lf::test {
namespace {

// A plank 4 wide on a hinge at its middle, 2 above the origin.
class HingeJoint2DTest : public PhysicsTest {
 protected:
  // The anchor is in the plank's own space: {-2, 0} on a plank centred at {0, 2} puts the pivot at
  // its left end, {-2, 2}. It is set before the first step, thus before the hinge takes hold.
  HingeJoint2D& Plank(Vector2 anchor = {}) {
    GameObject& o = Object("Plank", {0, 2});
    o.AddComponent<BoxCollider2D>().size = {4, 0.2f};
    o.AddComponent<Rigidbody2D>();
    HingeJoint2D& hinge = o.AddComponent<HingeJoint2D>();
    hinge.anchor = anchor;
    return hinge;
  }
  static Vector2 Where(const Component& c) { return c.transform().Position().XY(); }
  static nlohmann::json StateOf(const HingeJoint2D& h) {
    return DumpObject(h.gameObject())["components"]["HingeJoint2D"];
  }
};

TEST_F(HingeJoint2DTest, APlankTipsTowardsTheWeightAndKeepsItsPivot) {
  HingeJoint2D& hinge = Plank();
  Steps(1);
  ASSERT_TRUE(hinge.Holding());
  Steps(30);
  EXPECT_NEAR(Where(hinge).y, 2, 1e-3) << "held up against gravity";
  EXPECT_NEAR(hinge.JointAngle(), 0, 0.1) << "balanced";

  Ball("Weight", {1.5f, 3});
  Steps(80);
  EXPECT_NEAR(Where(hinge).x, 0, 0.02);
  EXPECT_NEAR(Where(hinge).y, 2, 0.02);
  EXPECT_LT(hinge.JointAngle(), -10) << "the right end went down";
}

TEST_F(HingeJoint2DTest, AnOffCentreAnchorSwingsThePlankBelowIt) {
  HingeJoint2D& hinge = Plank({-2, 0});  // its left end
  float lowest = 2;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    EXPECT_NEAR(hinge.Pivot().x, -2, 1e-3);
    EXPECT_NEAR(hinge.Pivot().y, 2, 1e-3);
    // Swinging below the pivot, its centre a half length away.
    EXPECT_NEAR((Where(hinge) - hinge.Pivot()).Magnitude(), 2, 0.02);
    lowest = std::min(lowest, Where(hinge).y);
  }
  // The centre starts level with the pivot at 2 and hangs a half length of 2 below it at the
  // lowest point, hence 0.
  EXPECT_NEAR(lowest, 0, 0.05) << "it swung through the bottom";
}

TEST_F(HingeJoint2DTest, LimitsStopTheTurn) {
  HingeJoint2D& hinge = Plank({-2, 0});
  hinge.useLimits = true;
  hinge.lowerAngle = -30;
  hinge.upperAngle = 30;
  Steps(100);
  // Held at its left end, the plank turns clockwise from 0, so it is the lower limit that stops
  // it. The object's rotation matches the joint angle because it also started at 0.
  EXPECT_NEAR(hinge.JointAngle(), -30, 1.5);
  EXPECT_NEAR(hinge.transform().Rotation(), -30, 1.5);
}

TEST_F(HingeJoint2DTest, WithoutABodyItWaitsAndTakesHoldWhenOneComes) {
  // StaticBox adds a collider but no Rigidbody2D, so the hinge has nothing to hold yet.
  GameObject& o = StaticBox("Plank", {0, 2}, {4, 0.2f});
  HingeJoint2D& hinge = o.AddComponent<HingeJoint2D>();
  Steps(5);
  EXPECT_FALSE(hinge.Holding());
  EXPECT_EQ(StateOf(hinge)["holding"], false);
  o.AddComponent<Rigidbody2D>();
  Ball("Weight", {1.5f, 3});
  Steps(60);
  EXPECT_TRUE(hinge.Holding());
  EXPECT_NEAR(Where(hinge).y, 2, 0.02);
  EXPECT_LT(StateOf(hinge)["jointAngle"].get<float>(), -10);
}

// Box2D frees a body's joints with it: each way of losing the body, or the hinge, must leave
// nothing pointing at freed memory (the sanitizer build sees it), and the world stepping on.
TEST_F(HingeJoint2DTest, LosingTheBodyOrTheHingeLeavesNothingDangling) {
  enum class Loss { BodyComponent, Object, Deactivation, Hinge };
  for (Loss loss : {Loss::BodyComponent, Loss::Object, Loss::Deactivation, Loss::Hinge}) {
    SCOPED_TRACE(static_cast<int>(loss));
    HingeJoint2D& hinge = Plank();
    Steps(2);
    ASSERT_TRUE(hinge.Holding());
    // Fetched before the loss, because the hinge cannot be asked for its object once it is
    // destroyed.
    GameObject& o = hinge.gameObject();
    switch (loss) {
      case Loss::BodyComponent:
        world().Destroy(*o.GetComponent<Rigidbody2D>());
        break;
      case Loss::Object:
        world().Destroy(o);
        break;
      case Loss::Deactivation:
        o.SetActive(false);
        break;
      case Loss::Hinge:
        world().Destroy(hinge);
        break;
    }
    Steps(3);
    // Here the hinge outlives the body, so it can still be asked and must report that it let go.
    if (loss == Loss::BodyComponent) {
      EXPECT_FALSE(hinge.Holding());
    }
    if (loss == Loss::Hinge) {
      // The plank, free now, falls.
      EXPECT_LT(Where(*o.GetComponent<Rigidbody2D>()).y, 2);
    }
    if (loss == Loss::Deactivation) {
      o.SetActive(true);
      Steps(30);
      EXPECT_TRUE(hinge.Holding());
      EXPECT_NEAR(Where(hinge).y, 2, 0.02) << "held again";
    }
    // Some of the losses leave the plank in the world; it has to go before the next case makes
    // another.
    if (GameObject* plank = world().Find("Plank")) world().Destroy(*plank);
    Steps(1);
  }
}

}  // namespace
}  // namespace lf::test
