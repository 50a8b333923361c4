/*
 * While a level runs, measures how far the ball is from an anchor point and adds up the time spent
 * near it. Leaving the radius moves the anchor to the ball and clears the time; reaching the limit
 * asks the ball to call a miss.
 */
#include "game/gameplay/BounceBallScript.h"

#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/SceneHandler.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace linefall {

void BounceBallScript::Fields(lf::FieldVisitor& v) {
  v("safetyRadius", safetyRadius);
  v("restart_Timer", restart_Timer);
  v.State("ball", ball);
  v.State("isBallStuck", isBallStuck);
  v.State("stuckTimer", stuckTimer);
  v.State("initial_Position", initial_Position);
  v.State("Distance", Distance);
}

void BounceBallScript::SetBall(lf::Transform& tra) {
  ball = &tra;
  initial_Position = tra.Position();
}

// Needs `ball` to be set; EveryFrame sees to that first. The test is strict: with a radius of 2, a
// ball 1.9 away is stuck, one exactly 2 away is not.
bool BounceBallScript::IsStuck() {
  Distance = lf::Vector3::Distance(ball->Position(), initial_Position);
  return Distance < safetyRadius;
}

void BounceBallScript::RestartGame() {
  if (world().Service<BallScript>()) {
    world().Service<BallScript>()->Missed();
  } else if (world().Service<SceneHandler>()) {
    world().Service<SceneHandler>()->LoadScene(SceneName::GamePlay, false);
  }
}

void BounceBallScript::EveryFrame() {
  GamePlayUIManager* game = world().Service<GamePlayUIManager>();
  if (!game || !game->IsGameStarted || game->Pause() || game->ClearDataPanel()) {
    return;
  }
  if (!ball) {
    // The layout's ball, where it stood when the level started.
    BallScript* placed = world().Service<BallScript>();
    if (!placed) return;
    SetBall(placed->transform());
  }
  isBallStuck = IsStuck();
  if (isBallStuck) {
    stuckTimer += lf::Time::DeltaTime();
    // The timer keeps running after this call, so the request repeats while the ball stays put.
    if (stuckTimer >= restart_Timer) RestartGame();
  } else {
    initial_Position = ball->Position();
    stuckTimer = 0;
  }
}

}  // namespace linefall
