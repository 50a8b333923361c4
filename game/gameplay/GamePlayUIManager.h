// The gameplay screen: builds the level the run names (GameRun::level), dresses the screen,
// waits for the tap to start, runs the buttons and panels, and holds the state of the level in
// progress that the other gameplay parts read. The win panel and its rewards are here too.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/core/Board.h"
#include "game/core/PopupPanel.h"
#include "game/gameplay/LevelData.h"
#include "game/services/MenuActions.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace linefall {

class GamePlayUIManager final : public Board, public SoundSwitches {
  LF_COMPONENT(GamePlayUIManager)

 public:
  static constexpr float SCALE_ONE_ONE_ANIMATION_TIME = 0.4f;
  static constexpr float SCALE_ONE_ANIMATION_TIME = 0.2f;
  static constexpr float SCALE_ZERO_ANIMATION_TIME = 0.3f;

  static constexpr int kRepeatWinCoins = 25;
  static constexpr float kCoinFlightTime = 0.8f;
  static constexpr float kWinPanelWait = 1.5f;
  static constexpr float kBackdropAlpha = 0.65f;
  static constexpr float kStarGrowTime = 0.2f;
  static constexpr float kStarSettleTime = 0.1f;
  static constexpr float kCoinCountStep = 0.01f;
  static constexpr int kLastLevelIndex = 59;

  // The state of the level in progress.
  bool IsGameStarted = false;
  int index = 0;
  int starCount = 0;
  int currentLevelTotalCoin = 0;

  // The screen (editor-set).
  lf::Ref<lf::Text> levelText;
  lf::Ref<lf::Image> backgroundImage;
  lf::Ref<lf::GameObject> tapToStartButton;
  // Shown while there is a kept stroke to take back.
  lf::Ref<lf::GameObject> undoButton;
  lf::Ref<lf::GameObject> levelEndEffect;
  lf::Ref<lf::Text> coinText;
  const LevelData* levelData = nullptr;
  lf::Ref<lf::GameObject> levelParent;

  // The pause and clear-data panels (the switches are SoundSwitches').
  lf::Ref<lf::GameObject> pausePanel;
  lf::Ref<lf::GameObject> clearDataPanel;
  // The offer of a level's hint (the hint manager fills and answers it).
  lf::Ref<lf::GameObject> hintPanel;

  // The win panel and the flying coins.
  const lf::Template* coinObj = nullptr;
  lf::Ref<lf::Transform> coinParent;
  lf::Ref<lf::Transform> coinTarget;
  const lf::Sprite* collectStar = nullptr;
  std::vector<lf::Ref<lf::Image>> stars;
  lf::Ref<lf::GameObject> winPanel;
  lf::Ref<lf::GameObject> nextButton;
  lf::Ref<lf::Text> completedLevelText;
  lf::Ref<lf::Text> completedLevelCoinText;

  // Panels: reading tells whether the panel object is active, writing shows or hides it (the
  // gameplay variant freezes the ball while a panel is up; the ball falls again only when the
  // last panel has gone and the level has been started).
  bool Pause() const;
  void Pause(bool value);
  bool ClearDataPanel() const;
  void ClearDataPanel(bool value);
  bool WinPanel() const;
  void WinPanel(bool value);
  bool HintPanel() const;
  void HintPanel(bool value);
  // Whether strokes can be drawn: the level runs and no panel is up.
  bool DrawingOpen() const;
  // The board, as its pieces and the drawing see it.
  bool Resting() const override { return boardResting_; }
  bool StrokesOpen() const override;
  const lf::GameObject* StrokeStartingControl() const override { return tapToStartButton.get(); }
  void StarTaken(const std::string& star, lf::Vector3 at) override;
  lf::GameObject* PlacedLayout() const override;

  void TapToStartButtonClick();
  void OnPauseButtonClick();
  void OnResumeButtonClick();
  void OnHomeButtonClick();
  void OnRestartButtonClick();
  void OnClearDataButtonClick();
  void OnYesButtonClick();
  void OnNoButtonClick();
  void OnNextButtonClick();
  // Takes back the newest kept stroke while no panel is up.
  void OnUndoButtonClick();

  // The coin counter: the balance less the coins still flying to it.
  void ShowBalance();

  // Rewards. A star's flag and its coins are stored together, in one save, at the touch; the
  // flying coin then only brings the counter up to the balance when it lands.
  void PayStar(const std::string& starKey);
  void AddPointAnimation(lf::Vector3 pos);
  void AddPoint(int value);
  void LevelComplete();
  lf::Routine ShowCoinText();

  void Fields(lf::FieldVisitor& v) override;

 private:
  lf::World& SwitchesWorld() const override { return world(); }
  void OnCreate() override {
    world().Provide(*this);
    world().Provide<Board>(*this);
  }
  void FirstFrame() override;
  void EveryFrame() override;
  void GameplayPanel(lf::GameObject* panel, bool value);
  void RestBoard(bool value);
  bool boardResting_ = false;
  // The ball falls again once no panel is up, if the level was started.
  void ReleaseBall();
  // The back key: pause, resume, no on the clear-data panel, home from the win panel.
  void OnBackKey();
  bool HasLayout(int level) const;
  void ShowUndo();

  int coinsInFlight_ = 0;              // paid at the touch, not yet shown in the counter
  std::set<std::string> wonThisPlay_;  // the keys of the stars collected in this play
};

}  // namespace linefall
