/*
 * Builds the chosen level under `levelParent`, then runs the screen around it from the tap to
 * start to the win panel. Panels share one path: opening rests the board and freezes the ball, and
 * closing lets the ball go only after checking for other panels. A star is banked first and
 * animated afterwards, with `coinsInFlight_` holding the counter back until the icon lands. After
 * a win, `index` means the next level to open while GameRun::level still names the one just
 * played, so code after LevelComplete must pick the right one.
 */
#include "game/gameplay/GamePlayUIManager.h"

#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/HintManager.h"
#include "game/gameplay/IntroNote.h"
#include "game/level_objects/BoardScaler.h"
#include "game/level_objects/Level.h"
#include "game/services/AdManager.h"
#include "game/services/BackKey.h"
#include "game/services/MenuActions.h"
#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace linefall {
namespace {

constexpr PanelTimes kTimes{GamePlayUIManager::SCALE_ONE_ONE_ANIMATION_TIME,
                            GamePlayUIManager::SCALE_ONE_ANIMATION_TIME,
                            GamePlayUIManager::SCALE_ZERO_ANIMATION_TIME};

void FreezeBall(lf::World& world, bool value) {
  if (auto* ball = world.Service<BallScript>()) ball->SetStatic(value);
}

// Leaving the win panel is the natural break where an advert held since the win may come up.
void BreakForAdvert(lf::World& world, bool leavingWinPanel) {
  if (AdManager* ads = world.Service<AdManager>(); ads && leavingWinPanel) ads->NaturalBreak();
}

}  // namespace

void GamePlayUIManager::Fields(lf::FieldVisitor& v) {
  v("levelText", levelText);
  v("backgroundImage", backgroundImage);
  v("tapToStartButton", tapToStartButton);
  v("undoButton", undoButton);
  SwitchFields(v);
  v("levelEndEffect", levelEndEffect);
  v("coinText", coinText);
  v("levelData", levelData);
  v("levelParent", levelParent);
  v("pausePanel", pausePanel);
  v("clearDataPanel", clearDataPanel);
  v("hintPanel", hintPanel);
  v("coinObj", coinObj);
  v("coinParent", coinParent);
  v("coinTarget", coinTarget);
  v("collectStar", collectStar);
  v("stars", stars);
  v("winPanel", winPanel);
  v("nextButton", nextButton);
  v("completedLevelText", completedLevelText);
  v("completedLevelCoinText", completedLevelCoinText);
  v.State("IsGameStarted", IsGameStarted);
  v.State("index", index);
  v.State("starCount", starCount);
  v.State("currentLevelTotalCoin", currentLevelTotalCoin);
  v.State("Pause", Pause());
  v.State("ClearDataPanel", ClearDataPanel());
  v.State("WinPanel", WinPanel());
  v.State("HintPanel", HintPanel());
}

// ---- Start -------------------------------------------------------------------------------------

void GamePlayUIManager::FirstFrame() {
  SetSFXImage();
  SetMusicImage();
  const Background* background = ChosenBackground(world());
  if (background && backgroundImage) backgroundImage->sprite = background->background;
  if (tapToStartButton) tapToStartButton->SetActive(true);
  if (undoButton) undoButton->SetActive(false);
  if (levelEndEffect) levelEndEffect->SetActive(false);
  ShowBalance();
  if (AdManager* ads = world().Service<AdManager>()) {
    ads->DestroyBanner();
    ads->LoadInterstitial();
  }
  IsGameStarted = false;
  GameRun& run = GameRun::Of(world());
  // The clamped number is written back to the run, so later readers such as WinPanel see the same
  // level as `index`. Levels count from zero here and from one on the screen: index 4 reads LEVEL
  // 5.
  run.level = ClampedLevelIndex(run.level, "The level to play");
  index = run.level;
  if (levelText) levelText->text = "LEVEL " + std::to_string(run.level + 1);

  // The layout file is read here, the first time the level is placed.
  std::string why;
  const lf::Template* layout = levelData ? levelData->GetLevel(index, &why) : nullptr;
  if (!layout || !levelParent) {
    // Never an empty board: a level without a layout cannot be played, so the player chooses
    // another.
    lf::Log::Error((why.empty() ? "There is no layout for level index " + std::to_string(index)
                                : "The layout of level index " + std::to_string(index) +
                                      " does not load: " + why) +
                   "; opening the level selection");
    // Returning here skips the placement and the calls after it, which expect a level on the
    // board.
    Load(world(), SceneName::LevelSelection);
    return;
  }
  lf::GameObject& level =
      gameObject().world()->Instantiate(layout->Root(), &levelParent->transform());
  // Whatever offset or scale the layout's root was saved with is dropped, so the level sits at the
  // parent's origin before BoardScaler runs.
  level.transform().LocalPosition({0, 0, 0});
  level.transform().LocalScale({1, 1, 1});
  if (Level* root = level.GetComponent<Level>()) root->SeedFor(index);
  if (auto* scaler = world().Service<BoardScaler>()) scaler->Scale();
  if (auto* hints = world().Service<HintManager>()) hints->LevelShown();
  if (auto* note = world().Service<IntroNote>()) note->LevelShown(index);
}

// ---- Panels

bool GamePlayUIManager::Pause() const { return pausePanel && pausePanel->ActiveSelf(); }
bool GamePlayUIManager::ClearDataPanel() const {
  return clearDataPanel && clearDataPanel->ActiveSelf();
}
bool GamePlayUIManager::WinPanel() const { return winPanel && winPanel->ActiveSelf(); }
bool GamePlayUIManager::HintPanel() const { return hintPanel && hintPanel->ActiveSelf(); }
void GamePlayUIManager::HintPanel(bool value) { GameplayPanel(hintPanel.get(), value); }

bool GamePlayUIManager::DrawingOpen() const { return IsGameStarted && StrokesOpen(); }

void GamePlayUIManager::StarTaken(const std::string& star, lf::Vector3 at) {
  // Payment comes before the animation. PayStar raises the balance, then AddPointAnimation
  // withholds the same amount from the counter in the same call, so the number on screen does not
  // jump ahead of the flying coin.
  ++starCount;
  PayStar(star);
  AddPointAnimation(at);
}

lf::GameObject* GamePlayUIManager::PlacedLayout() const {
  // The first child of `levelParent` is taken for the layout, so nothing else may stand before it
  // there. Null until FirstFrame has placed one.
  if (!levelParent || levelParent->transform().ChildCount() == 0) return nullptr;
  return &levelParent->transform().GetChild(0).gameObject();
}

bool GamePlayUIManager::StrokesOpen() const {
  // Leaves out whether the level has started, which DrawingOpen adds, and leaves out the win
  // panel, which ReleaseBall tests for itself.
  return !Pause() && !ClearDataPanel() && !HintPanel();
}

void GamePlayUIManager::Pause(bool value) { GameplayPanel(pausePanel.get(), value); }
void GamePlayUIManager::ClearDataPanel(bool value) { GameplayPanel(clearDataPanel.get(), value); }

void GamePlayUIManager::GameplayPanel(lf::GameObject* panel, bool value) {
  if (!panel) return;
  // On closing, the board wakes here at once, while the ball waits for HidePanel's callback.
  RestBoard(value);
  if (value) {
    ShowPanel(*panel, kTimes, [this] { FreezeBall(world(), true); });
  } else {
    // The Ref is tested when the callback runs, so a closing that outlasts this screen does not
    // touch a manager that is gone.
    HidePanel(*panel, kTimes, [self = lf::Ref<GamePlayUIManager>(this)] {
      if (self) self->ReleaseBall();
    });
  }
}

void GamePlayUIManager::ReleaseBall() {
  // Closing one panel while another is still up (the pause panel on the way to the clear-data
  // confirmation), or before the tap to start, leaves the ball where it hangs.
  if (DrawingOpen() && !WinPanel()) FreezeBall(world(), false);
}

// The board, the tap to start and the hints rest behind a panel, as a paused game does.
void GamePlayUIManager::RestBoard(bool value) {
  boardResting_ = value;
  lf::TweenSystem& tweens = lf::TweenSystem::Current();
  HintManager* hints = world().Service<HintManager>();
  // The panel is not in this list, so its own opening and closing animation is not held along with
  // the board.
  for (lf::GameObject* o :
       {levelParent.get(), tapToStartButton.get(), hints ? &hints->gameObject() : nullptr,
        hints ? hints->lessonLabel.get() : nullptr}) {
    if (o) tweens.Hold(o->transform(), value);
  }
}

// ---- The back key

void GamePlayUIManager::EveryFrame() {
  if (ScreenBackPressed(world())) OnBackKey();
  ShowUndo();
}

void GamePlayUIManager::ShowUndo() {
  LineDemo* drawing = world().Service<LineDemo>();
  const bool show = drawing && drawing->KeptStrokes() > 0;
  // SetActive is called only when the state has to change, although the stroke count is polled
  // each frame.
  if (undoButton && undoButton->ActiveSelf() != show) undoButton->SetActive(show);
}

void GamePlayUIManager::OnBackKey() {
  // The order decides when several panels are active together. While the pause panel is still
  // closing under the clear-data panel, the key answers the clear-data question and does not
  // resume the game.
  if (WinPanel()) {
    OnHomeButtonClick();
  } else if (ClearDataPanel()) {
    OnNoButtonClick();
  } else if (HintPanel()) {
    Click(world());
    HintPanel(false);
  } else if (Pause()) {
    OnResumeButtonClick();
  } else {
    OnPauseButtonClick();
  }
}

// ---- Buttons

void GamePlayUIManager::TapToStartButtonClick() {
  Click(world());
  // The stuck watchdog in BounceBallScript and DrawingOpen both wait for this flag.
  IsGameStarted = true;
  FreezeBall(world(), false);
  if (tapToStartButton) tapToStartButton->SetActive(false);
}

void GamePlayUIManager::OnPauseButtonClick() {
  Click(world());
  Pause(true);
}

void GamePlayUIManager::OnResumeButtonClick() {
  Click(world());
  Pause(false);
}

void GamePlayUIManager::OnHomeButtonClick() {
  // The panel state is read before the scene is left. Going home from the pause panel passes
  // false, so it makes no advert break.
  BreakForAdvert(world(), WinPanel());
  Load(world(), SceneName::Home);
  Click(world());
}

void GamePlayUIManager::OnRestartButtonClick() {
  BreakForAdvert(world(), WinPanel());
  Load(world(), SceneName::GamePlay);
  Click(world());
}

void GamePlayUIManager::OnClearDataButtonClick() {
  Click(world());
  // Opened before the pause panel closes, so that ReleaseBall still finds a panel up and keeps the
  // ball hanging.
  ClearDataPanel(true);
  Pause(false);
}

void GamePlayUIManager::OnYesButtonClick() { ClearAllData(world()); }

void GamePlayUIManager::OnNoButtonClick() {
  Click(world());
  ClearDataPanel(false);
}

void GamePlayUIManager::OnUndoButtonClick() {
  Click(world());
  LineDemo* drawing = world().Service<LineDemo>();
  // With a panel up the press still clicks, but no stroke is taken back.
  if (StrokesOpen() && drawing) drawing->Undo();
}

bool GamePlayUIManager::HasLayout(int level) const {
  return levelData && levelData->NamesLayout(level);
}

void GamePlayUIManager::OnNextButtonClick() {
  Click(world());
  // LevelComplete has already moved `index` on, so it is opened as it stands, without adding one:
  // after a win at index 4 it may hold 5, or 6 if 5 has no layout. The range test stops the
  // TOTAL_LEVELS answer, which means that no level follows.
  if (index < LevelData::TOTAL_LEVELS && HasLayout(index)) {
    BreakForAdvert(world(), WinPanel());
    OpenLevel(world(), index);
  }
}

// ---- Rewards

void GamePlayUIManager::AddPoint(int value) {
  // No icon flies for these coins, so `coinsInFlight_` stays as it is and the counter shows them
  // at once.
  Constance::Points(Constance::PointsWith(value));
  currentLevelTotalCoin += value;
  ShowBalance();
}

void GamePlayUIManager::ShowBalance() {
  // With 110 coins banked and 10 still flying, the counter reads 100; when they land nothing is
  // paid again, the 10 are just no longer subtracted.
  if (coinText) coinText->text = std::to_string(Constance::Points() - coinsInFlight_);
}

void GamePlayUIManager::PayStar(const std::string& starKey) {
  // One save for both, so that no moment of leaving the level (or of the app being killed)
  // keeps the flag without the coins: the star never appears again to pay them.
  lf::Store& store = lf::Store::Main();
  store.SetInt(starKey, 1);
  store.SetInt("Points", Constance::PointsWith(Constance::Score));
  store.Save();
  // Lets WinPanel tell a star won in this play, which pops in, from one banked in an earlier try.
  wonThisPlay_.insert(starKey);
  currentLevelTotalCoin += Constance::Score;
  ShowBalance();
}

void GamePlayUIManager::LevelComplete() {
  if (levelEndEffect) levelEndEffect->SetActive(true);
  // `k` keeps the level just won, because `index` is overwritten below. At the last index, 59, the
  // method returns early and leaves both `index` and the stored progress alone.
  int k = index;
  if (k > kLastLevelIndex - 1) return;
  // A level whose layout is still to come is stepped over: the win unlocks the next one there is.
  index = LevelData::NextWithLayout(k);
  // Replaying an older level must not pull progress back. With 10 stored, a win at index 4 stores
  // nothing, while a win at 10 stores the next playable index. The stored number is clamped before
  // it is compared.
  if (k >= ClampedLevelIndex(Constance::LevelCompleted(), "The stored LevelComplete")) {
    Constance::LevelCompleted(index);
  }
}

void GamePlayUIManager::AddPointAnimation(lf::Vector3 pos) {
  lf::Camera* camera = lf::Camera::Main();
  // Leaving here is harmless to the balance: PayStar has already paid and shown it, and nothing
  // has been added to `coinsInFlight_` that would have to be taken off again.
  if (!coinObj || !coinParent || !coinTarget || !camera) return;
  lf::GameObject& icon = gameObject().world()->Instantiate(coinObj->Root(), coinParent.get());
  lf::Vector3 screen = camera->WorldToScreenPoint(pos);
  // Takes x and y from the star's place on the screen but keeps the icon's own depth.
  icon.transform().Position({screen.x, screen.y, icon.transform().Position().z});
  icon.transform().LocalScale({1, 1, 1});
  coinsInFlight_ += Constance::Score;
  ShowBalance();
  // The amount added above is taken off again on landing, so the two must stay equal. The tween is
  // linked to this manager because its callback uses the manager's members.
  lf::Tween::Move(icon.transform(), coinTarget->Position(), kCoinFlightTime)
      .OnComplete([this, &icon] {
        coinsInFlight_ -= Constance::Score;
        ShowBalance();
        icon.world()->Destroy(icon);
      })
      .SetLink(*this);
}

void GamePlayUIManager::WinPanel(bool value) {
  if (!winPanel) return;
  winPanel->SetActive(value);
  if (!value) return;
  if (completedLevelText) {
    completedLevelText->text =
        "LEVEL " + std::to_string(GameRun::Of(world()).level + 1) + " COMPLETED";
  }
  const int next = LevelData::NextWithLayout(GameRun::Of(world()).level);
  if (next == LevelData::TOTAL_LEVELS) {
    if (nextButton) nextButton->SetActive(false);
  } else if (!HasLayout(next)) {
    lf::Log::Info("Level " + std::to_string(next + 1) + " has no layout yet: NEXT is hidden");
    if (nextButton) nextButton->SetActive(false);
  }
  lf::Transform& box = winPanel->transform().GetChild(0);
  winPanel->SetActive(true);
  lf::Image* backdrop = winPanel->GetComponent<lf::Image>();
  // Steps of zero length set the starting look: a clear backdrop and a box of no size. The panel
  // is active during the wait that follows, so without them it would show at once.
  if (backdrop) lf::FadeTo(*backdrop, 0, 0);
  lf::Tween::Scale(box, lf::Vector3::Zero(), 0);

  lf::Sequence sequence;
  // The box stands after 1.5 + 0.4 + 0.2 = 2.1 seconds. The backdrop darkens when the box starts
  // to grow, not when the wait begins.
  sequence.AppendInterval(kWinPanelWait);
  sequence.Append(lf::Tween::Scale(box, lf::Vector3::One() * 1.1f, SCALE_ONE_ONE_ANIMATION_TIME)
                      .OnStart([backdrop] {
                        if (backdrop) lf::FadeTo(*backdrop, kBackdropAlpha, 0);
                      }));
  sequence.Append(lf::Tween::Scale(box, lf::Vector3::One(), SCALE_ONE_ANIMATION_TIME));
  // The panel shows every star the level has banked. The ones from earlier tries stand with the
  // box; the ones won in this play and the still empty slots pop in one after the other.
  std::vector<lf::Ref<lf::Image>> popping;
  for (auto& slot : stars) {
    if (!slot) continue;
    // Must match the key that PayStar stored: the zero-based level number followed by the slot
    // object's name. A slot named "Star2" at index 4 gives "4Star2".
    const std::string key = std::to_string(GameRun::Of(world()).level) + slot->gameObject().Name();
    const bool banked = Constance::GetStarValue(key) == 1;
    if (banked) slot->sprite = collectStar;
    // A banked star that is missing from `wonThisPlay_` comes from an earlier try and gets full
    // size now. A slot that is not banked keeps its empty sprite and pops in with the new ones.
    const bool before = banked && !wonThisPlay_.contains(key);
    lf::Tween::Scale(slot->transform(), before ? lf::Vector3::One() : lf::Vector3::Zero(), 0);
    if (!before) popping.push_back(slot);
  }
  sequence.SetLink(*this).OnComplete([this, popping] {
    lf::Sequence pop;
    for (auto& star : popping) {
      // The slots were gathered before the 2.1 second opening, so each is tested again here. A
      // slot takes 0.2 + 0.1 seconds, one after the other.
      if (!star) continue;
      pop.Append(lf::Tween::Scale(star->transform(), lf::Vector3::One() * 1.1f, kStarGrowTime));
      pop.Append(lf::Tween::Scale(star->transform(), lf::Vector3::One(), kStarSettleTime));
    }
    // Does not wait for the stars: the coins count up while they pop in.
    StartRoutine(ShowCoinText());
  });
}

lf::Routine GamePlayUIManager::ShowCoinText() {
  for (int c = 1;; ++c) {
    // A total of 3 shows 1, 2 and then 3; a total of 0 shows 0 straight away. The total is read
    // again on each pass, so coins added during the count are included.
    if (c >= currentLevelTotalCoin) {
      if (completedLevelCoinText)
        completedLevelCoinText->text = std::to_string(currentLevelTotalCoin);
      co_return;
    }
    if (completedLevelCoinText) completedLevelCoinText->text = std::to_string(c);
    co_await lf::Seconds(kCoinCountStep);
  }
}

}  // namespace linefall
