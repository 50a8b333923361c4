/*
 * Samples a looping button animation frame by frame and compares its scale or height with expected
 * values at key times; the last test covers the delayed show-or-hide routine. Make adds the
 * component with its settings, Record runs frames and stores one reading for each, and At turns a
 * time back into an index of those readings.
 */
#include "game/level_objects/ButtonAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestEngine.h"

namespace linefall {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A button with the animation, run frame by frame; each frame's value is kept with its time.
class ButtonAnimationTest : public ::testing::Test {
 protected:
  // The fields are set before the first frame runs, so the animation starts with them. The height
  // of 40 makes a bob work from a rest position other than 0.
  ButtonAnimation& Make(AnimationType type, float min, float max, float t) {
    lf::GameObject& o = engine.world().CreateObject("Button");
    o.transform().LocalPosition({5, 40, 0});
    auto& a = o.AddComponent<ButtonAnimation>();
    a.animationType = type;
    a.minAnimationValue = min;
    a.maxAnimationValue = max;
    a.scaleAnimationTime = t;
    return a;
  }
  // The value at `time` seconds after the first frame, read from the frames run so far.
  template <class Read>
  std::vector<float> Record(double seconds, Read read) {
    std::vector<float> values;
    for (int i = 0; i <= static_cast<int>(seconds / kFrame + 0.5); ++i) {
      engine.Frames(1);
      values.push_back(read());
    }
    return values;
  }
  static float At(const std::vector<float>& values, double time) {
    // Adding 0.5 rounds to the nearest frame, as the division may land just below a whole number:
    // 0.25 s gives index 15. `time` must lie within the recorded span, since the index is not
    // checked.
    return values[static_cast<std::size_t>(time / kFrame + 0.5)];
  }
  lf::test::TestEngine engine;
};

struct Key {
  double time;
  float value;
};

TEST_F(ButtonAnimationTest, APulseGoesUpDownUpBackAndRestsASecond) {
  // With t = 0.25 s the steps last t, 2t, 2t and t, then comes a rest of 1 s: 1.1 at 0.25, 0.9 at
  // 0.75, 1.1 at 1.25, 1 at 1.5, and the next pulse starts at 2.5 s.
  ButtonAnimation& a = Make(AnimationType::ScaleUpDown, 0.9f, 1.1f, 0.25f);
  lf::Transform& t = a.transform();
  t.LocalScale({2, 2, 2});  // the layout's scale is not the rest scale
  auto scales = Record(5.2, [&] { return t.LocalScale().x; });
  // Out-quad is flat at each step's end, so a frame's slack costs little at the keys.
  for (Key k : {Key{0.25, 1.1f}, Key{0.75, 0.9f}, Key{1.25, 1.1f}, Key{1.5, 1}, Key{2.0, 1},
                Key{2.5, 1}, Key{2.75, 1.1f}, Key{3.25, 0.9f}, Key{3.75, 1.1f}, Key{5.0, 1}}) {
    EXPECT_NEAR(At(scales, k.time), k.value, 3e-3) << "at " << k.time << " s";
  }
  EXPECT_LT(At(scales, 0.1), 2) << "from the layout's scale towards the largest";
  EXPECT_EQ(t.LocalScale().y, t.LocalScale().x);
  EXPECT_EQ(t.LocalScale().z, t.LocalScale().x);
}

TEST_F(ButtonAnimationTest, ABobRisesFallsRisesReturnsAndRestsKeepingXAndZ) {
  // Here the two values are distances from the starting height: 40 + 10 = 50 at the top, 40 - 10 =
  // 30 at the bottom. One round takes 6 x 0.3 + 1 = 2.8 s.
  ButtonAnimation& a = Make(AnimationType::UpDown, 10, 10, 0.3f);
  lf::Transform& t = a.transform();
  auto ys = Record(5.8, [&] { return t.LocalPosition().y; });
  for (Key k : {Key{0.3, 50}, Key{0.9, 30}, Key{1.5, 50}, Key{1.8, 40}, Key{2.8, 40}, Key{3.1, 50},
                Key{3.7, 30}, Key{4.3, 50}, Key{5.6, 40}}) {
    EXPECT_NEAR(At(ys, k.time), k.value, 0.15f) << "at " << k.time << " s";
  }
  EXPECT_EQ(t.LocalPosition().x, 5);
  EXPECT_EQ(t.LocalPosition().z, 0);
  EXPECT_EQ(a.yValue, 40);
}

TEST_F(ButtonAnimationTest, ChangedValuesTakeEffectAtTheNextStep) {
  ButtonAnimation& a = Make(AnimationType::ScaleUpDown, 0.9f, 1.1f, 0.25f);
  engine.Frames(5);
  // Changed during the first rise, so the fall that follows must end at 0.5. It ends at 0.75 s,
  // and 5 frames have passed before recording, hence the shift below.
  a.minAnimationValue = 0.5f;
  auto scales = Record(0.8, [&] { return a.transform().LocalScale().x; });
  EXPECT_NEAR(At(scales, 0.75 - 5 * kFrame), 0.5f, 3e-3);
}

TEST_F(ButtonAnimationTest, ATypeOutsideTheEnumerationLeavesTheObjectStill) {
  ButtonAnimation& a = Make(static_cast<AnimationType>(2), 0.9f, 1.1f, 0.25f);
  engine.Run(2);
  EXPECT_EQ(a.transform().LocalScale(), lf::Vector3::One());
  EXPECT_EQ(a.transform().LocalPosition(), (lf::Vector3{5, 40, 0}));
}

TEST_F(ButtonAnimationTest, TheAnimationEndsWithItsObject) {
  ButtonAnimation& a = Make(AnimationType::ScaleUpDown, 0.9f, 1.1f, 0.25f);
  // 0.5 s is in the middle of the fall, and the 3 s run is longer than a whole 2.5 s round.
  // Nothing is read through `a` once its object is destroyed.
  engine.Run(0.5);
  engine.world().Destroy(a.gameObject());
  engine.Run(3);
  SUCCEED() << "no step ran on the destroyed transform";
}

// Runs the delayed show-or-hide.
class Runner final : public lf::Behaviour {
  LF_COMPONENT(Runner)
};

TEST_F(ButtonAnimationTest, StateAfterDelaySetsTheObjectActiveOrNotOnceTheDelayHasPassed) {
  lf::GameObject& shown = engine.world().CreateObject("Shown");
  lf::GameObject& hidden = engine.world().CreateObject("Hidden");
  shown.SetActive(false);
  // The routines run on a third object, so they do not depend on the active state of the objects
  // they switch.
  auto& runner = engine.world().CreateObject("Runner").AddComponent<Runner>();
  runner.StartRoutine(GameEvents::stateafterdelay(&shown, 0.5f, true));
  runner.StartRoutine(GameEvents::stateafterdelay(&hidden, 0.5f, false));
  engine.Run(0.45);
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());
  engine.Run(0.1);
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
}

}  // namespace
}  // namespace linefall
