/*
 * Enters the gameplay components, the data types and the button handlers in the registry. Handlers
 * are entered as a pair of a string and a member pointer, under the class that owns them.
 */
#include "game/gameplay/GameplayTypes.h"

#include "game/gameplay/BallScript.h"
#include "game/gameplay/BoardText.h"
#include "game/gameplay/BounceBallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/HintManager.h"
#include "game/gameplay/IntroNote.h"
#include "game/gameplay/IntroNotes.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/SpawnBall.h"
#include "game/gameplay/TapHand.h"

namespace linefall {

void RegisterGameplayTypes(lf::Registry& r) {
  // Registered as data, not as a component: GamePlayUIManager refers to it through a const
  // pointer.
  r.Data<LevelData>();
  r.Component<BallScript>();
  r.Component<BounceBallScript>();
  r.Component<SpawnBall>();
  r.Component<GamePlayUIManager>();
  // The compiler checks the member pointer but not the string beside it. Renaming a method in C++
  // therefore leaves its registered name as it was until the string is changed too.
  r.Method<GamePlayUIManager>("TapToStartButtonClick", &GamePlayUIManager::TapToStartButtonClick);
  r.Method<GamePlayUIManager>("OnPauseButtonClick", &GamePlayUIManager::OnPauseButtonClick);
  r.Method<GamePlayUIManager>("OnResumeButtonClick", &GamePlayUIManager::OnResumeButtonClick);
  r.Method<GamePlayUIManager>("OnHomeButtonClick", &GamePlayUIManager::OnHomeButtonClick);
  r.Method<GamePlayUIManager>("OnRestartButtonClick", &GamePlayUIManager::OnRestartButtonClick);
  // This handler and the next are inherited, not declared in GamePlayUIManager itself. Naming the
  // class explicitly enters them under the manager rather than under the base that declares them.
  r.Method<GamePlayUIManager>("OnMusicButtonClick", &GamePlayUIManager::OnMusicButtonClick);
  r.Method<GamePlayUIManager>("OnSFXButtonClick", &GamePlayUIManager::OnSFXButtonClick);
  r.Method<GamePlayUIManager>("OnClearDataButtonClick", &GamePlayUIManager::OnClearDataButtonClick);
  r.Method<GamePlayUIManager>("OnYesButtonClick", &GamePlayUIManager::OnYesButtonClick);
  r.Method<GamePlayUIManager>("OnNoButtonClick", &GamePlayUIManager::OnNoButtonClick);
  r.Method<GamePlayUIManager>("OnNextButtonClick", &GamePlayUIManager::OnNextButtonClick);
  r.Method<GamePlayUIManager>("OnUndoButtonClick", &GamePlayUIManager::OnUndoButtonClick);
  r.Component<HintManager>();
  r.Component<IntroNote>();
  r.Data<IntroNotes>();
  r.Method<HintManager>("OnHintButtonClick", &HintManager::OnHintButtonClick);
  r.Method<HintManager>("OnHintWatchAdClick", &HintManager::OnHintWatchAdClick);
  r.Method<HintManager>("OnHintCoinsClick", &HintManager::OnHintCoinsClick);
  r.Method<HintManager>("OnHintCloseClick", &HintManager::OnHintCloseClick);
  r.Component<TapHand>();
  r.Component<BoardText>();
}

}  // namespace linefall
