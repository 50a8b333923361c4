// Watches the network connection every 4 seconds. On Android it blocks play behind a pop-up
// while there is none; elsewhere a check only logs that it is not supported there, and a small
// mark, which takes no touch, shows while the platform reports no connection. Kept across scene
// loads with its pop-up and mark, so the watch covers every screen.
#pragma once

#include "platform/android/AndroidBridge.h"
#include "platform/object/Behaviour.h"

namespace linefall {

class InternetChecking final : public lf::Behaviour {
  LF_COMPONENT(InternetChecking)

 public:
  static inline thread_local lf::Ref<InternetChecking> Instance;
  static constexpr float SCALE_ONE_ONE_ANIMATION_TIME = 0.4f;
  static constexpr float SCALE_ONE_ANIMATION_TIME = 0.2f;
  static constexpr float SCALE_ZERO_ANIMATION_TIME = 0.3f;
  static constexpr float kCheckInterval = 4.0f;

  lf::JavaObject connectivityManager;
  lf::JavaObject networkInfo;
  lf::Ref<lf::GameObject> popUp;
  // Shown off Android while the platform reports no connection; never in the way of play.
  lf::Ref<lf::GameObject> offlineMark;

  bool PopUp() const;
  void PopUp(bool value);

  void IsInternetAvailable();
  // Bound to the pop-up's button.
  void Quit();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void Answer(bool connected);
  void Mark(bool connected);
  void FirstFrame() override;

  bool serving_ = false;
};

}  // namespace linefall
