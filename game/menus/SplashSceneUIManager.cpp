/*
 * Runs the splash screen as one routine, started on the first frame: it fills the bar by elapsed
 * time, holds it full, then loads home. While the component is active, it also listens to the
 * scene handler's progress and writes that to the same slider.
 */
#include "game/menus/SplashSceneUIManager.h"

#include "game/services/SceneHandler.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace linefall {
namespace {

// "100" for a whole number, else the number as it stands.
std::string Percent(float value) {
  // The cast drops any fraction, so equality means a whole number. Otherwise 12.5 is printed as
  // 12.500000 and trimmed to 12.5%.
  if (value == static_cast<float>(static_cast<long>(value))) {
    return std::to_string(static_cast<long>(value)) + "%";
  }
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  return text + "%";
}

}  // namespace

void SplashSceneUIManager::Fields(lf::FieldVisitor& v) {
  v("_slider", _slider);
  v("ball", ball);
  v("progressText", progressText);
  v.State("time", time);
  v.State("timer", timer);
}

void SplashSceneUIManager::OnActivate() {
  // Registered under this pointer, which OnDeactivate uses to remove it; the callback must not
  // outlive the component.
  SceneHandler::ProgressStatus(world()).Add(this,
                                            [this](float value) { ShowProgressStatus(value); });
}

void SplashSceneUIManager::OnDeactivate() { SceneHandler::ProgressStatus(world()).Remove(this); }

void SplashSceneUIManager::ShowProgressStatus(float value) {
  if (_slider) _slider->Value(value);
}

void SplashSceneUIManager::FirstFrame() { StartRoutine(Splash()); }

lf::Routine SplashSceneUIManager::Splash() {
  lf::Screen::NeverSleep(true);
  progressText->text = "0%";
  time = kFull;
  timer = kStart;
  _slider->maxValue = time;
  _slider->Value(timer);
  while (timer < time) {
    _slider->Value(timer);
    progressText->text = std::to_string(static_cast<int>(_slider->Value() / time * 100)) + "%";
    ball->Rotate(-(_slider->Value() / time));
    // Adds 6 per second, so going from 0.456 to 6 takes about 0.92 seconds. The first percentage
    // shown is 7, cut down from 7.6.
    timer += lf::Time::DeltaTime() * time;
    co_await lf::EndOfFrame();
  }
  // The loop ends before drawing the value that reached full, so the full bar is set here.
  _slider->Value(time);
  progressText->text = Percent(_slider->Value() / time * 100);
  co_await lf::Seconds(kHold);
  if (auto* scenes = world().Service<SceneHandler>()) scenes->LoadScene(SceneName::Home, false);
}

}  // namespace linefall
