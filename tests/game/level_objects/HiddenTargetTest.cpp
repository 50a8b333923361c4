// A target hidden behind a switch: its place shows as a faint outline until a switch brings the
// target out.
#include <gtest/gtest.h>

#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Target.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

TEST(HiddenTarget, ItsPlaceShowsAsOneOutlineThatGoesWhenAnySwitchBringsItOut) {
  GameSession game{"GamePlay"};
  game.Frames(2);
  lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
  auto piece = [&](const char* name, lf::Vector2 at) -> lf::GameObject& {
    const auto* t = game.engine().assets().Get<lf::Template>(name);
    lf::GameObject& o = game.world().Instantiate(t->Root());
    o.transform().Position({at.x, at.y, 0});
    return o;
  };
  lf::GameObject& holder = piece("Target", {-2, 2});
  holder.SetActive(false);
  // Two switches for the one target: the first draws the outline, the second brings it out.
  for (lf::Vector2 at : {lf::Vector2{2, 0}, lf::Vector2{-2, -3}}) {
    piece("RevealSwitch", at).GetComponent<RevealTarget>()->TargetObject = &holder;
  }
  lf::Rigidbody2D& ball = *lf::test::Service<BallScript>().rgbd;
  ball.gravityScale = 0;
  game.Frames(2);

  std::vector<lf::SpriteRenderer*> outlines;
  for (lf::SpriteRenderer* r : game.world().FindObjectsOfType<lf::SpriteRenderer>()) {
    if (r->sprite && r->sprite->Name() == "target_outline") outlines.push_back(r);
  }
  ASSERT_EQ(outlines.size(), 1u);
  const lf::Transform& target = holder.GetComponentInChildren<Target>(true)->transform();
  EXPECT_EQ(outlines[0]->transform().Position(), target.Position());
  EXPECT_EQ(outlines[0]->transform().LossyScale(), target.LossyScale()) << "the target's size";
  lf::Ref<lf::GameObject> outline = &outlines[0]->gameObject();

  // The ball falls onto the second switch.
  ball.transform().Position({-2, -2, 0});
  ball.Velocity({0, 0});
  ball.gravityScale = 1;
  game.Run(0.5);
  EXPECT_TRUE(holder.ActiveSelf()) << "brought out";
  EXPECT_FALSE(outline) << "its outline gone";
}

}  // namespace
}  // namespace linefall
