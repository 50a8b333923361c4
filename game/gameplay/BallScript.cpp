/*
 * Carries the ball from a static start to a miss or a win. Activation holds the body still and the
 * first frame applies the chosen skin; after that each frame caps the speed and checks for a fall
 * out of the field. A miss plays a cue and reloads the level, while touching a target pays the
 * reward, records the win and opens the win panel. Both endings clear IsGameStarted on the
 * gameplay screen.
 */
#include "game/gameplay/BallScript.h"

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/gameplay/BounceBallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Target.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsDetail.h"
#include "game/services/SceneHandler.h"
#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"

namespace linefall {
void BallScript::Fields(lf::FieldVisitor& v) {
  v("missMark", missMark);
  v.State("rgbd", rgbd);
  v.State("Missing", missed_);
}

void BallScript::OnActivate() {
  rgbd = GetComponent<lf::Rigidbody2D>();
  // The ball hangs still until SetStatic(false) is called.
  SetStatic(true);
}

void BallScript::SetStatic(bool value) {
  if (rgbd) rgbd->BodyType(value ? lf::RigidbodyType2D::Static : lf::RigidbodyType2D::Dynamic);
}

void BallScript::FirstFrame() {
  // The watchdog gets the ball before the skin is looked up, because a missing skin ends this
  // method early and leaves the ball's own look.
  if (auto* watchdog = world().Service<BounceBallScript>()) watchdog->ball = &transform();
  const auto* data = world().Service<ShopDataManager>();
  const Skin* skin = data ? data->CurrentSkin() : nullptr;
  if (!skin) return;
  if (auto* renderer = GetComponent<lf::SpriteRenderer>()) renderer->sprite = skin->skin;
  if (auto* trail = GetComponent<lf::TrailRenderer>()) trail->startColor = skin->trailColor;
}

void BallScript::EveryFrame() {
  if (rgbd) {
    lf::Vector2 v = rgbd->Velocity();
    // Each axis is limited separately, so cutting one of them also turns the direction of travel.
    rgbd->Velocity(
        {lf::Clamp(v.x, -kSpeedLimitX, kSpeedLimitX), lf::Clamp(v.y, -kSpeedLimitY, kSpeedLimitY)});
  }
  if (transform().Position().y < kFallOutHeight) Missed();
}

void BallScript::RestartLevel() {
  if (auto* scenes = world().Service<SceneHandler>()) scenes->LoadScene(SceneName::GamePlay, false);
}

void BallScript::Missed() {
  // The fall check repeats every frame below the limit and a border can report a miss too; only
  // the first call counts, giving one sound and one reload.
  if (missed_) return;
  missed_ = true;
  // The level stops running: no more strokes, and the stuck watchdog idles.
  if (GamePlayUIManager* game = world().Service<GamePlayUIManager>()) game->IsGameStarted = false;
  SetStatic(true);
  PlaySound(world(), SFXType::BallMissed);
  StartRoutine(MissCue());
}

lf::Vector3 BallScript::MarkPoint() const {
  lf::Vector3 p = transform().Position();
  lf::Camera* camera = lf::Camera::Main();
  if (!camera) return p;
  // Screen y is taken as growing downwards, so the lower left corner of the view is at (0, height)
  // and the upper right at (width, 0).
  const lf::Vector3 low =
      camera->ScreenToWorldPoint({0, static_cast<float>(lf::Screen::Height()), 0});
  const lf::Vector3 high =
      camera->ScreenToWorldPoint({static_cast<float>(lf::Screen::Width()), 0, 0});
  auto inside = [](float v, float a, float b) {
    // When the view is too narrow for both insets, the clamp's bounds would cross, so the middle
    // is used. With an inset of 1, a span from 0 to 1.5 gives 0.75, while a span from 0 to 10
    // moves a point at -3 to 1.
    return a + kMissMarkInset > b - kMissMarkInset
               ? (a + b) / 2
               : lf::Clamp(v, a + kMissMarkInset, b - kMissMarkInset);
  };
  return {inside(p.x, low.x, high.x), inside(p.y, low.y, high.y), 0};
}

lf::Routine BallScript::MissCue() {
  if (missMark) {
    lf::World& world = *gameObject().world();
    lf::GameObject& mark = world.Instantiate(missMark->Root());
    mark.transform().Position(MarkPoint());
    mark.transform().LocalScale(lf::Vector3::One() * 0.4f);
    // It springs up, stays a moment, and fades as the level comes back.
    lf::Sequence cue;
    // The shares 0.3, 0.3 and 0.4 add up to the whole cue time, so the fade ends about when the
    // routine below reloads the level.
    cue.Append(lf::Tween::Scale(mark.transform(), lf::Vector3::One(), kMissCueTime * 0.3f));
    cue.AppendInterval(kMissCueTime * 0.3f);
    if (auto* renderer = mark.GetComponent<lf::SpriteRenderer>()) {
      cue.Append(lf::FadeTo(*renderer, 0, kMissCueTime * 0.4f));
    }
    cue.SetLink(mark);
  }
  // The wait does not depend on the mark, so the reload is delayed equally when there is no
  // template for it.
  co_await lf::Seconds(kMissCueTime);
  RestartLevel();
}

void BallScript::OnContactBegin(const lf::Contact&) { PlaySound(world(), SFXType::BallHit); }

void BallScript::OnTriggerEnter(lf::Collider2D& other) {
  lf::GameObject& o = other.gameObject();
  if (o.CompareTag("Border")) Missed();
  if (o.Name().find("Target") == std::string::npos) return;
  lf::World& world = *o.world();
  if (auto* target = o.GetComponent<Target>()) world.Destroy(*target);
  // The callback holds the target and the world rather than the ball, which WinPanelOpen
  // deactivates while the target is still shrinking.
  lf::Tween::Scale(o.transform(), lf::Vector3::Zero(), kTargetShrinkTime).OnComplete([&o, &world] {
    world.Destroy(o);
  });
  PlaySound(world, SFXType::TargetCollect);
  WinPanelOpen();
}

void BallScript::WinPanelOpen() {
  if (auto* analytics = world().Service<AnalyticsDetail>()) analytics->RegiterAnalyticsEvent("win");
  GamePlayUIManager* game = world().Service<GamePlayUIManager>();
  {
    // The level's flag, its reward and the next level unlocked are one event in the store.
    lf::Store::Batch win(lf::Store::Main());
    std::string key = Constance::LevelCompletedKey(GameRun::Of(world()).level);
    int reward = Constance::Score;
    // The flag is read before it is set: the first win pays 50 and sets it, and later wins of the
    // same level pay kRepeatWinCoins.
    if (Constance::GetLevelCompletedValue(key) != 0) {
      reward = GamePlayUIManager::kRepeatWinCoins;
    } else {
      Constance::SetLevelCompletedValue(key);
    }
    // These calls stay inside the batch's scope so that what they store is grouped with the flag.
    if (game) {
      game->AddPoint(reward);
      game->LevelComplete();
    }
  }
  // The ball is deactivated, not destroyed, so the lines below can still reach the world through
  // it.
  gameObject().SetActive(false);
  lf::Log::Info("Ads");
  if (AdManager* ads = world().Service<AdManager>()) ads->ShowInterstitial();
  if (game) {
    game->WinPanel(true);
    game->IsGameStarted = false;
  }
}

}  // namespace linefall
