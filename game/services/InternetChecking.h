// Watches the network connection every 4 seconds. Where the platform's connectivity says so (a
// phone's), it blocks play behind a pop-up while there is none; elsewhere a check only logs the
// platform's note, and a small mark, which takes no touch, shows while the platform reports no
// connection. Kept across scene
// loads with its pop-up and mark, so the watch covers every screen.
//
// It is also where the game's network work waits for a connection: advert loads, the remote
// configuration fetch and a share go through WhenOnline, so that none of them fails (or fails
// again and again) while the checks find no connection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Behaviour.h"

namespace linefall {

class InternetChecking final : public lf::Behaviour {
  LF_COMPONENT(InternetChecking)

 public:
  static constexpr float SCALE_ONE_ONE_ANIMATION_TIME = 0.4f;
  static constexpr float SCALE_ONE_ANIMATION_TIME = 0.2f;
  static constexpr float SCALE_ZERO_ANIMATION_TIME = 0.3f;
  static constexpr float kCheckInterval = 4.0f;

  lf::Ref<lf::GameObject> popUp;
  // Shown where play goes on offline, while the platform reports no connection; never in the
  // way of play.
  lf::Ref<lf::GameObject> offlineMark;

  bool PopUp() const;
  void PopUp(bool value);

  void IsInternetAvailable();
  // Bound to the pop-up's button.
  void Quit();

  // Runs `work` now, and answers true, when the latest check found a connection or no check
  // runs; otherwise keeps it under `name` until a check finds one and then runs it once. Work
  // kept under a name already waiting takes the earlier work's place.
  static bool WhenOnline(lf::World& world, const std::string& name, std::function<void()> work);
  // The work waiting under `name` is dropped (it is no longer wanted).
  static void Forget(lf::World& world, const std::string& name);

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void Answer(bool connected);
  void Mark(bool connected);
  // A check's answer: with a connection, the waiting work runs.
  void Heard(bool connected);
  void FirstFrame() override;

  bool serving_ = false;
  std::optional<bool> online_;  // none before the first answer
  std::vector<std::pair<std::string, std::function<void()>>> waiting_;
};

}  // namespace linefall
