/*
 * Tests the life cycle of objects and components in a world. Most tests build objects with
 * recording components, run whole frames, and compare the strings those components wrote to a
 * shared journal with the exact order expected. Reading the journal also empties it, so each
 * expectation covers only what happened since the previous read. The later tests check state
 * instead: references inside copied trees, which component answers for a service, what a world
 * still offers while it is being destroyed, and placement after a change of parent.
 */
#include "platform/object/World.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/object/KeptInstance.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using test::Recorder;
using Calls = std::vector<std::string>;

class WorldTest : public ::testing::Test {
 protected:
  // The journal pointer is static, one for all recorders, so it has to be set before a test makes
  // its first component.
  void SetUp() override { Recorder::journal = &journal; }
  void TearDown() override { Recorder::journal = nullptr; }

  // Under active parents the create and activate moments are in the journal by the time this
  // returns; no frame has to run for them.
  Recorder& Make(const std::string& label, Transform* parent = nullptr) {
    GameObject& o = world().CreateObject(label, parent);
    auto& r = o.AddComponent<Recorder>();
    r.label = label;
    return r;
  }
  World& world() { return engine.world(); }
  // The journal since the last call.
  Calls Take() { return std::exchange(journal, {}); }

  // TearDown clears the static pointer while the engine still exists. Members are then destroyed
  // in reverse order, the engine before this journal.
  Calls journal;
  test::TestEngine engine;
};

TEST_F(WorldTest, FirstFrameStepsRunBeforeEveryFrameStepsInCreationOrder) {
  Make("A");
  Make("B");
  EXPECT_EQ(Take(), (Calls{"A.create", "A.activate", "B.create", "B.activate"}));
  engine.Frames(1);
  EXPECT_EQ(Take(), (Calls{"A.first", "B.first", "A.every", "B.every"}));
  engine.Frames(1);
  EXPECT_EQ(Take(), (Calls{"A.every", "B.every"}));
}

TEST_F(WorldTest, ObjectsCreatedDuringAFrameStartOnTheNext) {
  Recorder& a = Make("A");
  bool made = false;
  // The flag limits this to one C. Without it the second frame would make another, and its moments
  // would spoil the last expectation.
  a.onEveryFrame = [&](Recorder&) {
    if (!std::exchange(made, true)) Make("C");
  };
  engine.Frames(1);
  EXPECT_EQ(Take(),
            (Calls{"A.create", "A.activate", "A.first", "A.every", "C.create", "C.activate"}));
  engine.Frames(1);
  // C is younger than A, yet its first step comes before A's every-frame step: first steps are a
  // pass of their own, ahead of the other.
  EXPECT_EQ(Take(), (Calls{"C.first", "A.every", "C.every"}));
}

TEST_F(WorldTest, AnInactiveObjectIsCreatedWhenFirstActivated) {
  Recorder& d = Make("D");
  Take();
  GameObject& parent = world().CreateObject("P");
  // The parent is switched off before the child is made, so E never counts as active and even its
  // create moment is held back.
  parent.SetActive(false);
  Recorder& child = Make("E", &parent.transform());
  engine.Frames(1);
  EXPECT_EQ(Take(), (Calls{"D.first", "D.every"}));
  EXPECT_FALSE(child.gameObject().ActiveInHierarchy());

  // Create and activate run inside this call, but the first step still waits for the next frame.
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"E.create", "E.activate"}));
  engine.Frames(1);
  EXPECT_EQ(Take(), (Calls{"E.first", "D.every", "E.every"}));
  (void)d;
}

TEST_F(WorldTest, DeactivationAndActivationMidFrame) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  engine.Frames(1);
  Take();
  // A was made before B and so steps first: B is switched off before its turn and has no
  // every-frame entry in this frame.
  a.onEveryFrame = [&](Recorder&) { b.gameObject().SetActive(false); };
  engine.Frames(1);
  EXPECT_EQ(Take(), (Calls{"A.every", "B.deactivate"}));

  a.onEveryFrame = [&](Recorder&) { b.gameObject().SetActive(true); };
  engine.Frames(1);
  // Already started: it goes straight back to its every-frame steps, later in the same frame.
  EXPECT_EQ(Take(), (Calls{"A.every", "B.activate", "B.every"}));
}

TEST_F(WorldTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  Recorder& child = Make("BChild", &b.transform());
  // A Ref tests false once its target is gone, so it can still be asked after the frame, when the
  // plain references b and child must not be used.
  Ref<Recorder> refB = b, refChild = child;
  engine.Frames(1);
  Take();

  a.onEveryFrame = [&](Recorder&) {
    world().Destroy(b.gameObject());
    EXPECT_TRUE(refB) << "still there until the end of the frame";
  };
  engine.Frames(1);
  // B and its child still exist during the frame but no longer step: only their deactivations are
  // expected.
  EXPECT_EQ(Take(), (Calls{"A.every", "B.deactivate", "BChild.deactivate"}));
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refChild);
  EXPECT_EQ(world().Find("B"), nullptr);
}

// A component that registered itself somewhere outside the world (a list of listeners, say)
// withdraws in its deactivation moment; an engine that shuts down must give it that moment.
TEST(WorldShutdown, AWorldThatGoesDeactivatesEveryComponentFirst) {
  Calls calls;
  Recorder::journal = &calls;
  {
    // The inner scope destroys the engine while the journal is still connected. The fixture
    // disconnects it first, so it could not show these moments.
    test::TestEngine engine;
    for (const char* label : {"Scene", "Kept"}) {
      auto& r = engine.world().CreateObject(label).AddComponent<Recorder>();
      r.label = label;
    }
    engine.world().Keep(*engine.world().Find("Kept"));
    engine.Frames(1);
    calls.clear();
  }
  Recorder::journal = nullptr;
  // Sorted because the order between kept and scene objects is not part of what is checked.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (Calls{"Kept.deactivate", "Scene.deactivate"}));
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
  Recorder& a = Make("A");
  Ref<Recorder> ref = a;
  engine.Frames(1);
  world().Destroy(a);
  engine.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_NE(world().Find("A"), nullptr);
}

TEST_F(WorldTest, ACopyRefersIntoItselfAndKeepsOutsideReferences) {
  GameObject& outside = world().CreateObject("Outside");
  Recorder& root = Make("Root");
  Recorder& inner = Make("Inner", &root.transform());
  // One reference points inside the tree to be copied and the other, below, outside it: the first
  // must move to the copy's own Inner, the second must stay as it is.
  root.other = &inner.gameObject();
  inner.other = &outside;
  root.count = 7;
  root.transform().LocalPosition({1, 2, 0});
  inner.transform().LocalScale({2, 2, 2});

  GameObject& copy = world().Instantiate(root.gameObject());
  auto* copyRoot = copy.GetComponent<Recorder>();
  auto* copyInner = copy.transform().GetChild(0).gameObject().GetComponent<Recorder>();
  ASSERT_NE(copyRoot, nullptr);
  ASSERT_NE(copyInner, nullptr);
  EXPECT_EQ(copyRoot->other.get(), &copyInner->gameObject());
  EXPECT_EQ(copyInner->other.get(), &outside);
  EXPECT_EQ(copyRoot->count, 7);
  EXPECT_EQ(copy.transform().LocalPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(copyInner->transform().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_NE(copyRoot, &root);
}

TEST_F(WorldTest, CopiesUnderAParentTakeTheTemplatesLocalPlacement) {
  GameObject& parent = world().CreateObject("Parent");
  parent.transform().LocalPosition({10, 0, 0});
  GameObject& source = world().CreateObject("Source");
  source.transform().LocalPosition({1, 1, 0});
  GameObject& copy = world().Instantiate(source, &parent.transform());
  EXPECT_EQ(copy.transform().Parent(), &parent.transform());
  EXPECT_EQ(copy.transform().LocalPosition(), (Vector3{1, 1, 0}));
  EXPECT_EQ(copy.transform().Position(), (Vector3{11, 1, 0}));
  // The copy also takes the template's name, without any suffix.
  EXPECT_EQ(World::PathOf(copy), "Parent/Source");
}

class Service final : public Behaviour {
  LF_COMPONENT(Service)

 public:
  bool claimed = false;
  int calls = 0;

 private:
  void OnCreate() override { claimed = ClaimService(*this); }
};

// Asks for the service, and writes into the world's run state, in its last moment.
struct Tally {
  Tally() = default;
  // A copy would hold the same target pointer and write to it a second time when destroyed.
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;
  ~Tally() {
    if (out) *out = seen;
  }
  std::vector<int> seen;
  std::vector<int>* out = nullptr;  // given what was seen when the world frees it
};
class Asker final : public Behaviour {
  LF_COMPONENT(Asker)

 private:
  // Records the service's running call count, or -1 when none is handed out any more. The run
  // state must therefore outlive the deactivations.
  void OnDeactivate() override {
    Service* service = world().Service<Service>();
    world().State<Tally>().seen.push_back(service ? ++service->calls : -1);
  }
};

TEST_F(WorldTest, ASecondInstanceOfAKeptServiceRemovesItsOwnObject) {
  GameObject& first = world().CreateObject("First");
  first.AddComponent<Service>();
  GameObject& second = world().CreateObject("Second");
  Ref<Service> newcomer = second.AddComponent<Service>();
  EXPECT_FALSE(newcomer->claimed);
  world().DestroyScene();
  // Nothing here calls Keep: claiming the service is enough to carry First through DestroyScene.
  EXPECT_EQ(world().Service<Service>(), first.GetComponent<Service>()) << "kept across the load";
  EXPECT_FALSE(newcomer);
  EXPECT_EQ(world().KeptRoots().size(), 1u);
}

TEST_F(WorldTest, AServiceIsHandedOutFromItsProvidingUntilItsRemoval) {
  EXPECT_EQ(world().Service<Service>(), nullptr) << "not provided yet";
  try {
    world().Require<Service>();
    ADD_FAILURE() << "a missing service must throw";
  } catch (const MissingService& e) {
    EXPECT_STREQ(e.what(), "No Service is provided in this world");
  }
  GameObject& object = world().CreateObject("Provider");
  Service& service = object.AddComponent<Service>();
  EXPECT_EQ(&world().Require<Service>(), &service);
  world().Destroy(object);
  EXPECT_EQ(world().Service<Service>(), &service) << "until the end of the frame";
  // Carries out the pending destruction directly, without running a frame.
  world().EndOfFrame();
  EXPECT_EQ(world().Service<Service>(), nullptr) << "gone";
  EXPECT_THROW(world().Require<Service>(), MissingService);

  const Service& next = world().CreateObject("Next").AddComponent<Service>();
  EXPECT_EQ(world().Service<Service>(), &next) << "a new provider";
}

TEST_F(WorldTest, AtTheWorldsEndLastMomentsSeeALiveServiceOrNoneAndTheRunStateStillThere) {
  // Which of the two goes first follows creation order; neither order may reach freed memory.
  for (const bool providerFirst : {true, false}) {
    SCOPED_TRACE(providerFirst ? "provider made first" : "asker made first");
    // Declared outside the scope of the world, because the tally writes into it while that world
    // is being destroyed.
    std::vector<int> seen;
    {
      World own;
      const auto provider = [&own] { own.CreateObject("Provider").AddComponent<Service>(); };
      if (providerFirst) provider();
      own.CreateObject("Asker").AddComponent<Asker>();
      if (!providerFirst) provider();
      own.State<Tally>().seen.push_back(0);
      own.State<Tally>().out = &seen;
      EXPECT_EQ(&own.State<Tally>(), &own.State<Tally>()) << "one state of a kind";
      EXPECT_TRUE(world().State<Tally>().seen.empty()) << "each world has its own";
    }
    // The 0 was pushed by the test itself. With the provider made first, the service is already
    // withdrawn when the asker is deactivated, giving -1; with the asker first it is still live,
    // and its count goes from 0 to 1.
    EXPECT_EQ(seen, (std::vector<int>{0, providerFirst ? -1 : 1}));
  }
}

TEST_F(WorldTest, ReparentingKeepsWorldPlacementAndFollowsActivation) {
  GameObject& a = world().CreateObject("A");
  a.transform().LocalPosition({5, 0, 0});
  a.transform().LocalRotation(90);
  a.transform().LocalScale({2, 2, 1});
  Recorder& b = Make("B");
  // B is (0, 2) away from A. Turned back by 90 degrees that is (2, 0), and divided by the scale of
  // 2 it gives a local x of 1.
  b.transform().Position({5, 2, 0});
  a.SetActive(false);
  Take();
  b.transform().SetParent(&a.transform());
  EXPECT_EQ(Take(), (Calls{"B.deactivate"}));
  Vector3 p = b.transform().Position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(b.transform().LocalPosition().x, 1, 1e-5) << "2 up is 1 along a's turned, doubled x";
  EXPECT_EQ(World::PathOf(b.gameObject()), "A/B");
  // The path must lead to B even though it is inactive under A.
  EXPECT_EQ(world().Find("A/B"), &b.gameObject());
}

}  // namespace
}  // namespace lf
