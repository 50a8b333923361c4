/*
 * Drops balls onto boxes, edges and triggers and checks which contact moments reach the ContactLog
 * on either object. A log records from the moment LogOf attaches it, so the tests attach theirs
 * before the steps whose contacts matter. Counts and frame numbers show what was delivered, while
 * the ball's height shows whether it was held up or fell through. Tests that loop over cases
 * destroy their objects and step once before the next case, which uses the same names again.
 */
#include <gtest/gtest.h>

#include <map>

#include "PhysicsTesting.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace lf::test {
namespace {

using ContactEventsTest = PhysicsTest;

TEST_F(ContactEventsTest, BeginOnceThenStayAtEveryLaterStepForBothObjects) {
  GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1});
  Rigidbody2D& ball = Ball("Ball", {0, 0.5f});
  ContactLog& ballLog = LogOf(ball);
  ContactLog& floorLog = LogOf(floor);

  // Keyed by the engine's frame number rather than by i, because Entry::frame comes from the same
  // clock and is used as the key further down.
  std::map<std::uint64_t, float> heightAfterFrame;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    heightAfterFrame[Clock::Current().Frame()] = ball.transform().Position().y;
  }

  for (ContactLog* log : {&ballLog, &floorLog}) {
    // front() on an empty vector is undefined, so a missing contact has to end the test here.
    ASSERT_FALSE(log->entries.empty());
    const ContactLog::Entry& begin = log->entries.front();
    EXPECT_EQ(begin.moment, "begin");
    EXPECT_EQ(log->Count("begin"), 1);
    // A stay at every step after the begin, none in its own step.
    std::vector<std::uint64_t> stays, expected;
    for (const auto& e : log->entries) {
      if (e.moment == "stay") stays.push_back(e.frame);
    }
    // With a begin in frame 15 and the clock at 40, expected holds 16 to 40. Comparing whole lists
    // catches a skipped, doubled or misordered stay, which a plain count could miss.
    for (std::uint64_t f = begin.frame + 1; f <= Clock::Current().Frame(); ++f) {
      expected.push_back(f);
    }
    EXPECT_EQ(stays, expected);
  }
  EXPECT_EQ(ballLog.entries.front().other, "Floor");
  EXPECT_EQ(floorLog.entries.front().other, "Ball");

  // Delivered after the step: the ball is already where the step left it.
  const ContactLog::Entry& begin = ballLog.entries.front();
  EXPECT_EQ(begin.y, heightAfterFrame[begin.frame]);

  // Each side's normal points from the other towards it; the velocity is the other's minus its.
  EXPECT_NEAR(begin.normal.x, 0, 1e-4);
  EXPECT_NEAR(begin.normal.y, 1, 1e-4);
  // The ball's underside falls 0.25 at gravity 10 and lands at about sqrt(2 * 10 * 0.25) = 2.2.
  // For the ball that is 0 - (-2.2), positive; for the floor the same difference is negative.
  EXPECT_GT(begin.relativeVelocity.y, 1.0f);
  EXPECT_NEAR(floorLog.entries.front().normal.y, -1, 1e-4);
  EXPECT_LT(floorLog.entries.front().relativeVelocity.y, -1.0f);
  EXPECT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);
}

TEST_F(ContactEventsTest, AColliderOfSeveralShapesBeginsOnceAndStaysOncePerStep) {
  auto& chain = Object("Chain", {0, 0}).AddComponent<EdgeCollider2D>();
  chain.points = {{-2, 0}, {0, 0}, {2, 0}};
  // Onto the joint: it touches both segments at once.
  Rigidbody2D& ball = Ball("Ball", {0, 0.5f});
  ContactLog& log = LogOf(ball);
  Steps(40);
  ASSERT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);
  EXPECT_EQ(log.Count("begin", "Chain"), 1);
  std::map<std::uint64_t, int> staysPerFrame;
  // A begin adds 0 and a stay adds 1, so a frame gets a key even if no stay came in it.
  for (const auto& e : log.entries) staysPerFrame[e.frame] += e.moment == "stay";
  for (const auto& [frame, count] : staysPerFrame) EXPECT_LE(count, 1) << "frame " << frame;
  // Keeps the loop above from passing merely because there were no stays. The fall takes about
  // 0.22 s, some 11 steps of 0.02 s, which leaves nearly 29 of the 40.
  EXPECT_GT(log.Count("stay"), 20);
}

TEST_F(ContactEventsTest, ReshapingATouchingColliderContinuesItsContacts) {
  GameObject& floor = StaticBox("Floor", {0, -0.5f}, {2, 1});
  auto& box = *floor.GetComponent<BoxCollider2D>();
  Rigidbody2D& ball = Ball("Ball", {0, 0.3f});
  ContactLog& log = LogOf(ball);
  Steps(20);
  ASSERT_EQ(log.Count("begin"), 1);
  // Stretched every frame, as a stroke being drawn is.
  for (int i = 1; i <= 20; ++i) {
    // The box is 2 wide, so the scale takes it from 2.2 to 6 while its top stays at 0. The ball's
    // support does not move, and a second begin could come only from the reshaping.
    floor.transform().LocalScale({1 + 0.1f * static_cast<float>(i), 1, 1});
    Steps(1);
  }
  box.size = {2, 1.5f};  // grows up into the ball: still the same contact
  const int stays = log.Count("stay");
  Steps(10);
  EXPECT_EQ(log.Count("begin"), 1);
  // Exactly one stay per step, including the step that takes up the new size. The top is now at
  // -0.5 + 0.75 = 0.25, so the ball comes to rest at 0.5.
  EXPECT_EQ(log.Count("stay"), stays + 10);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.03f);

  // Becoming a trigger is a new kind of contact; shrinking away from the ball ends it.
  box.isTrigger = true;
  Steps(1);
  EXPECT_EQ(log.Count("trigger"), 1);
  box.isTrigger = false;
  // Set together with isTrigger before the next step, so the box does not turn solid at its old
  // height. Its top drops to -0.5 + 0.1 = -0.4, a fall the ball completes well within 30 steps.
  box.size = {2, 0.2f};
  Steps(30);
  EXPECT_EQ(log.Count("begin"), 2);  // fell onto it again
}

TEST_F(ContactEventsTest, TriggerEnterReachesBothObjectsOnceWhicheverIsTheTrigger) {
  for (bool ballIsTrigger : {false, true}) {
    SCOPED_TRACE(ballIsTrigger ? "the ball is the trigger" : "the zone is the trigger");
    GameObject& zone = StaticBox("Zone", {0, 0}, {2, 0.5f});
    zone.GetComponent<BoxCollider2D>()->isTrigger = !ballIsTrigger;
    Rigidbody2D& ball = Ball("Ball", {0, 1});
    ball.GetComponent<CircleCollider2D>()->isTrigger = ballIsTrigger;
    ContactLog& ballLog = LogOf(ball);
    ContactLog& zoneLog = LogOf(zone);

    Steps(40);
    EXPECT_EQ(ballLog.Count("trigger", "Zone"), 1);
    EXPECT_EQ(zoneLog.Count("trigger", "Ball"), 1);
    // The overlap lasts several steps, yet one entry is all there is: a trigger pair gives neither
    // a begin nor a stay.
    EXPECT_EQ(ballLog.entries.size(), 1u);
    EXPECT_EQ(zoneLog.entries.size(), 1u);
    EXPECT_LT(ball.transform().Position().y, -1.0f);  // went through

    world().Destroy(zone);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(ContactEventsTest, OnlyPairsWithADynamicBodyTouch) {
  struct Case {
    const char* name;
    RigidbodyType2D mover;
    bool trigger;
    bool touches;
  };
  const Case cases[] = {
      {"static on static", RigidbodyType2D::Static, false, false},
      {"kinematic on static", RigidbodyType2D::Kinematic, false, false},
      {"kinematic into a static trigger", RigidbodyType2D::Kinematic, true, false},
      {"dynamic into a static trigger", RigidbodyType2D::Dynamic, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& box = StaticBox("Box", {0, 0}, {2, 2});
    box.GetComponent<BoxCollider2D>()->isTrigger = c.trigger;
    Rigidbody2D& mover = Ball("Mover", {0, 0.5f});
    mover.BodyType(c.mover);
    // Without gravity the mover stays at 0.5, inside the box's span of -1 to 1. The shapes overlap
    // from the start in all four cases, so a missing event is down to the body type and not to a
    // miss.
    mover.gravityScale = 0;
    ContactLog& log = LogOf(box);
    Steps(5);
    EXPECT_EQ(!log.entries.empty(), c.touches);
    world().Destroy(box);
    world().Destroy(mover.gameObject());
    Steps(1);
  }
}

TEST_F(ContactEventsTest, AHandlerMayDestroyTheOtherObject) {
  GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1});
  int begins = 0;
  // Runs while the step's contacts are still being delivered, so the destruction happens in the
  // middle of that delivery.
  LogOf(floor).onBegin = [&](ContactLog&, const Contact& c) {
    ++begins;
    world().Destroy(c.gameObject());
  };
  // Both balls start at 0.3 and land in the same step, so the second begin arrives after the first
  // handler has destroyed its ball. A Ref tests false once its object is gone, where a plain
  // reference would dangle.
  Ref<GameObject> a = Ball("A", {-1, 0.3f}).gameObject();
  Ref<GameObject> b = Ball("B", {1, 0.3f}).gameObject();

  Steps(30);
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(LogOf(floor).Count("stay"), 0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(ContactEventsTest, AHandlerMayDestroyItsOwnObjectAndMakeAnotherElsewhere) {
  GameObject& holder = Object("Holder", {0, 0});
  GameObject& crate = StaticBox("Crate", {0, 0}, {2, 0.2f});
  int crateBegins = 0;
  LogOf(crate).onBegin = [&](ContactLog& self, const Contact&) {
    ++crateBegins;
    world().Destroy(self.gameObject());
    GameObject& replacement = StaticBox("Replacement", {0, -2}, {2, 0.2f});
    // Holder stands at the origin, so the replacement is at {0, -2} whether its position is taken
    // as local or as world.
    replacement.transform().SetParent(&holder.transform());
  };
  Rigidbody2D& ball = Ball("Ball", {0, 1});
  ContactLog& ballLog = LogOf(ball);

  Steps(100);
  EXPECT_EQ(crateBegins, 1);
  // The ball hears of the crate's contact too, though the crate's handler ran first or later.
  EXPECT_EQ(ballLog.Count("begin", "Crate"), 1);
  EXPECT_EQ(ballLog.Count("stay", "Crate"), 0);
  EXPECT_EQ(ballLog.Count("begin", "Replacement"), 1);
  EXPECT_NEAR(ball.transform().Position().y, -2 + 0.1f + 0.25f, 0.02f);
}

TEST_F(ContactEventsTest, DisablingAColliderStopsItsContacts) {
  for (bool inHandler : {false, true}) {
    SCOPED_TRACE(inHandler ? "from the floor's contact begin" : "between frames");
    GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1});
    auto& floorCollider = *floor.GetComponent<BoxCollider2D>();
    if (inHandler) {
      LogOf(floor).onBegin = [&](ContactLog&, const Contact&) { floorCollider.Enabled(false); };
    }
    Rigidbody2D& ball = Ball("Ball", {0, 0.4f});
    ContactLog& log = LogOf(ball);
    Steps(30);
    if (!inHandler) {
      EXPECT_GT(log.Count("stay"), 5);
      // The handler case has already switched the collider off at the begin. From here both cases
      // expect the same: no further stay, no second begin, and a ball that falls.
      floorCollider.Enabled(false);
    }
    const int stays = log.Count("stay");
    Steps(30);
    EXPECT_EQ(log.Count("stay"), stays);
    EXPECT_EQ(log.Count("begin"), 1);
    EXPECT_LT(ball.transform().Position().y, -1.0f);  // fell through

    world().Destroy(floor);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(ContactEventsTest, TheCollisionMatrixLetsIgnoredLayersPass) {
  struct Case {
    const char* floorLayer;
    bool trigger;
    bool touches;
  };
  const Case cases[] = {
      {"Default", false, true}, {"Obstacle", false, true}, {"Ghost", false, false},
      {"Default", true, true},  {"Ghost", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.floorLayer) + (c.trigger ? " trigger" : " solid"));
    GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1}, Layer(c.floorLayer));
    floor.GetComponent<BoxCollider2D>()->isTrigger = c.trigger;
    Rigidbody2D& ball = Ball("Ball", {0, 0.5f}, 0.25f, Layer("Ball"));
    ContactLog& log = LogOf(ball);
    Steps(40);
    EXPECT_EQ(!log.entries.empty(), c.touches);
    // The ball stays above 0 only where the pair touches and the floor is solid. A trigger on
    // Default is touched but still lets the ball fall, and Ghost does neither.
    EXPECT_EQ(ball.transform().Position().y > 0, c.touches && !c.trigger);
    world().Destroy(floor);
    world().Destroy(ball.gameObject());
    Steps(1);
  }
}

TEST_F(ContactEventsTest, AnObjectMovedToAnIgnoredLayerLetsGo) {
  GameObject& floor = StaticBox("Floor", {0, -0.5f}, {6, 1});
  Rigidbody2D& ball = Ball("Ball", {0, 0.3f}, 0.25f, Layer("Ball"));
  ContactLog& log = LogOf(ball);
  Steps(60);  // long enough for the ball to fall asleep on the floor
  ASSERT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);

  // A sleeping body is not simulated until something wakes it, so the layer change must also wake
  // the ball, or it would hang at 0.25 over a floor it ignores.
  floor.Layer(Layer("Ghost"));
  Steps(30);
  EXPECT_LT(ball.transform().Position().y, -1.0f);
  EXPECT_EQ(log.Count("begin"), 1);
}

TEST_F(ContactEventsTest, BouncinessComesFromTheMaterial) {
  engine.engine().Start("Drop");
  GameObject& ball = *world().Find("Ball");
  float highest = -10;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    float y = ball.transform().Position().y;
    // Heights count only after the first upward velocity. The drop itself begins at 2 and would
    // otherwise satisfy the check below without a bounce.
    if (ball.GetComponent<Rigidbody2D>()->Velocity().y > 0) bounced = true;
    if (bounced) highest = std::max(highest, y);
  }
  // Dropped from 2 onto the bouncy floor: back up close to where it started.
  EXPECT_GT(highest, 1.7f);

  // Without the material it stays down.
  world().Find("Floor")->GetComponent<BoxCollider2D>()->material = nullptr;
  ball.transform().Position({0, 2});
  // Writing the position leaves the body's velocity as it was, so it is zeroed to make this a drop
  // from rest.
  ball.GetComponent<Rigidbody2D>()->Velocity({0, 0});
  Steps(100);
  EXPECT_NEAR(ball.transform().Position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace lf::test
