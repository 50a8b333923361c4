/*
 * Sells a level's hint and plays it as a ghost stroke: a dashed line with a finger moving along
 * it. Paying with coins or with a video stores the same per-level key and ends in Unlock, which
 * closes the offer and shows the stroke. The first lesson uses the same ghost without a time
 * limit, until a stroke is kept. Both share `ghost_` and `ghostRoutine_`, so RemoveGhost has to
 * run before a new ghost starts.
 */
#include "game/gameplay/HintManager.h"

#include <cmath>
#include <cstdio>

#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/MenuActions.h"
#include "platform/automation/Script.h"
#include "platform/data/JsonText.h"
#include "platform/data/LocalFile.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/store/Store.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace linefall {
namespace {

void Offer(lf::World& world, bool value) {
  if (auto* game = world.Service<GamePlayUIManager>()) game->HintPanel(value);
}

}  // namespace

void HintManager::Fields(lf::FieldVisitor& v) {
  v("hintCost", hintCost);
  v("dashPrefab", dashPrefab);
  v("fingerPrefab", fingerPrefab);
  v("noticeText", noticeText);
  v("costText", costText);
  v("lessonLabel", lessonLabel);
  v("lessonLevel", lessonLevel);
  v.State("Showing", Showing());
}

bool HintManager::Unlocked(int level) { return lf::Store::Main().GetInt(Key(level)) == 1; }

std::optional<std::vector<HintStroke>> HintManager::ParseSolution(const std::string& script,
                                                                  const std::string& name,
                                                                  std::string& error) {
  std::optional<lf::Script> parsed = lf::ParseScript(script, name, {}, error);
  if (!parsed) return std::nullopt;
  std::vector<HintStroke> strokes;
  for (const lf::ScriptStep& step : parsed->steps) {
    // Steps of other kinds are skipped, so position n in the result is the nth stroke of the
    // solution. A script without strokes gives an empty list, not an error, and callers test for
    // both.
    if (step.kind != lf::ScriptStep::Kind::DragWorld) continue;
    strokes.push_back({{static_cast<float>(step.x1), static_cast<float>(step.y1)},
                       {static_cast<float>(step.x2), static_cast<float>(step.y2)}});
  }
  return strokes;
}

std::optional<std::vector<HintStroke>> HintManager::LoadSolution(int level, std::string& error) {
  char file[32];
  // File numbers start at one and have at least two digits: level index 4 reads level-05.txt.
  std::snprintf(file, sizeof file, "level-%02d.txt", level + 1);
  const auto path = lf::Engine::Current().options().contentDir / "solutions" / file;
  lf::LocalFileError why;
  const std::optional<std::string> text = lf::ReadLocalFile(path, lf::kMaxContentFileBytes, why);
  if (!text) {
    error = "cannot read " + path.string() + ": it " + why.why;
    return std::nullopt;
  }
  return ParseSolution(*text, path.string(), error);
}

// ---- Buttons

void HintManager::OnHintButtonClick() {
  Click(world());
  GamePlayUIManager* game = world().Service<GamePlayUIManager>();
  if (game && (game->Pause() || game->ClearDataPanel() || game->WinPanel())) return;
  // A hint that was paid for is shown again without a new offer.
  if (Unlocked(Level())) {
    ShowNext();
    return;
  }
  if (costText) costText->text = std::to_string(hintCost);
  // Clears what an earlier refusal may have left on the offer.
  if (noticeText) noticeText->text.clear();
  Offer(world(), true);
}

void HintManager::OnHintWatchAdClick() {
  Click(world());
  AdManager* ads = world().Service<AdManager>();
  lf::AdSdk* sdk = lf::PlatformServices::Current().ads.get();
  if (!ads || !sdk || !sdk->IsRewardedAvailable()) {
    // Asked for again at once, so that a second try a moment later can succeed.
    if (ads) ads->LoadRewarded();
    ShowNotice("NO VIDEO READY YET, TRY AGAIN SOON");
    return;
  }
  // Nothing is unlocked here; that is left to WatchAd_Success. The next video is requested
  // straight after.
  ads->ShowRewarded(*this);
  ads->LoadRewarded();
}

void HintManager::OnHintCoinsClick() {
  Click(world());
  // A balance equal to the price is enough.
  if (Constance::Points() < hintCost) {
    ShowNotice("NOT ENOUGH COINS");
    return;
  }
  // The price and the unlock in one save: never coins gone without the hint, or the reverse.
  lf::Store& store = lf::Store::Main();
  store.SetInt("Points", Constance::Points() - hintCost);
  store.SetInt(Key(Level()), 1);
  store.Save();
  // The balance was written straight to the store, so the counter has to be told.
  if (auto* game = world().Service<GamePlayUIManager>()) game->ShowBalance();
  Unlock();
}

void HintManager::OnHintCloseClick() {
  Click(world());
  Offer(world(), false);
}

void HintManager::WatchAd_Success() {
  lf::Store& store = lf::Store::Main();
  store.SetInt(Key(Level()), 1);
  store.Save();
  Unlock();
}

void HintManager::Unlock() {
  lf::Log::Info("The hint of level " + std::to_string(Level() + 1) + " is unlocked");
  Offer(world(), false);
  ShowNext();
}

// ---- The ghost

void HintManager::ShowNext() {
  std::string error;
  auto strokes = LoadSolution(Level(), error);
  if (!strokes || strokes->empty()) {
    lf::Log::Error("No hint for level " + std::to_string(Level() + 1) + ": " +
                   (error.empty() ? "its solution has no stroke" : error));
    return;
  }
  // The stroke after the ones already in the field; past the solution's end, its last one.
  LineDemo* drawing = world().Service<LineDemo>();
  // With three strokes in the solution, one kept stroke picks index 1, the second; five kept
  // strokes fall back to index 2. The empty list was turned away above, so size() - 1 cannot wrap.
  std::size_t next = drawing ? static_cast<std::size_t>(drawing->KeptStrokes()) : 0;
  if (next >= strokes->size()) next = strokes->size() - 1;
  RemoveGhost();
  ghostRoutine_ = StartRoutine(Ghost((*strokes)[next]));
}

void HintManager::RemoveGhost() {
  // Stopped before its parts are destroyed, so that the routine does not go on to move a finger
  // that is gone.
  ghostRoutine_.Stop();
  // A hint shown in the middle of the lesson takes its place, label and all.
  if (lessonLabel) lessonLabel->SetActive(false);
  for (auto& part : ghost_) {
    if (part) part->world()->Destroy(*part);
  }
  ghost_.clear();
}

void HintManager::LevelShown() {
  if (Level() != lessonLevel || GameRun::Of(world()).lessonLearned) return;
  std::string error;
  auto strokes = LoadSolution(Level(), error);
  // Quiet, unlike ShowNext: here the player has not asked for anything.
  if (!strokes || strokes->empty()) return;
  RemoveGhost();
  // Has to follow RemoveGhost, which hides the label.
  if (lessonLabel) lessonLabel->SetActive(true);
  ghostRoutine_ = StartRoutine(Ghost(strokes->front(), true));
}

bool HintManager::StrokeKept() const {
  LineDemo* drawing = world().Service<LineDemo>();
  return drawing && drawing->KeptStrokes() > 0;
}

bool HintManager::LessonOver() const {
  GamePlayUIManager* game = world().Service<GamePlayUIManager>();
  // A missing game screen counts as over, since the lesson's loop has no other limit.
  return !game || game->WinPanel() || StrokeKept();
}

// The stroke is taken by value because the caller's list is gone by the time the routine resumes.
lf::Routine HintManager::Ghost(HintStroke stroke, bool untilFirstStroke) {
  lf::World& world = *gameObject().world();
  const lf::Vector2 d = stroke.end - stroke.start;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Converts radians to degrees: a stroke going 3 right and 3 up gives 45. One of no length lies
  // flat.
  const float angle = length > 0 ? std::atan2(d.y, d.x) * 57.29578f : 0;
  if (dashPrefab) {
    // Counts gaps, not dashes: a length of 2.2 at a spacing of 0.5 would give 4 gaps and 5 dashes,
    // with one on each end. At least one gap keeps the division below from being by zero.
    const int dashes = std::max(1, static_cast<int>(length / DASH_SPACING));
    for (int i = 0; i <= dashes; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(dashes);
      lf::GameObject& dash = world.Instantiate(dashPrefab->Root(), &transform());
      dash.transform().Position({stroke.start.x + d.x * t, stroke.start.y + d.y * t, 0});
      dash.transform().Rotation(angle);
      ghost_.emplace_back(&dash);
    }
  }
  lf::GameObject* finger = nullptr;
  if (fingerPrefab) {
    finger = &world.Instantiate(fingerPrefab->Root(), &transform());
    ghost_.emplace_back(finger);
  }
  for (float shown = 0; untilFirstStroke || shown < SHOW_TIME; shown += PASS_TIME) {
    if (finger) {
      finger->transform().Position({stroke.start.x, stroke.start.y, 0});
      // The finger travels for four fifths of a pass and rests at the end for the remainder, then
      // starts over.
      lf::Tween::Move(finger->transform(), {stroke.end.x, stroke.end.y, 0}, PASS_TIME * 0.8f)
          .SetLink(*finger);
    }
    // The lesson looks every frame, so that it is gone the moment the first stroke is kept.
    bool over = false;
    for (double waited = 0; !over && waited < PASS_TIME; waited += lf::Time::DeltaTime()) {
      co_await lf::NextFrame();
      over = untilFirstStroke && LessonOver();
    }
    if (over) break;
  }
  if (untilFirstStroke) {
    // A lesson ended by the win panel with no stroke kept does not count as learned.
    if (StrokeKept()) GameRun::Of(world).lessonLearned = true;
    if (lessonLabel) lessonLabel->SetActive(false);
  }
  // Clears up by itself, because RemoveGhost would stop the very routine that is running here.
  for (auto& part : ghost_) {
    if (part) part->world()->Destroy(*part);
  }
  ghost_.clear();
}

// ---- Notices on the offer

void HintManager::ShowNotice(const std::string& text) {
  lf::Log::Info(text);
  if (!noticeText) return;
  noticeText->text = text;
  // Without this, the timer of an earlier notice would wipe the new text too soon.
  noticeRoutine_.Stop();
  noticeRoutine_ = StartRoutine(Notice());
}

lf::Routine HintManager::Notice() {
  co_await lf::Seconds(NOTICE_TIME);
  if (noticeText) noticeText->text.clear();
}

}  // namespace linefall
