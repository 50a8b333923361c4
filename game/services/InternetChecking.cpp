/*
 * Polls the connection, shows the result to the player and releases network work that was waiting
 * for it. Each check asks the platform's connectivity, and the reply goes to Answer, which drives
 * the pop-up, or to Mark, which drives the small mark, depending on whether the platform blocks
 * play. Both pass it to Heard, which records it in online_ and runs the waiting work. WhenOnline
 * reads the same online_ to choose between running work at once and queuing it.
 */
#include "game/services/InternetChecking.h"

#include "game/core/PopupPanel.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {
namespace {

constexpr PanelTimes kPopUpTimes{InternetChecking::SCALE_ONE_ONE_ANIMATION_TIME,
                                 InternetChecking::SCALE_ONE_ANIMATION_TIME,
                                 InternetChecking::SCALE_ZERO_ANIMATION_TIME};

// The platform's note for a check that leaves play alone.
void LogPlaysOnNote(const lf::PlatformServices& services) {
  if (!services.playsOnOfflineNote.empty()) lf::Log::Info(services.playsOnOfflineNote);
}

bool BlocksPlay(const lf::PlatformServices& services) {
  return services.connectivity && services.connectivity->BlocksPlayWhileOffline();
}

}  // namespace

void InternetChecking::Fields(lf::FieldVisitor& v) {
  v("popUp", popUp);
  v("offlineMark", offlineMark);
  v.State("PopUp", PopUp());
  v.State("OfflineMark", offlineMark && offlineMark->ActiveSelf());
  std::vector<std::string> waiting;
  for (const auto& [name, work] : waiting_) waiting.push_back(name);
  v.State("WaitingForNetwork", waiting);
}

void InternetChecking::OnCreate() { serving_ = lf::ClaimService(*this); }

bool InternetChecking::PopUp() const { return popUp && popUp->ActiveSelf(); }

void InternetChecking::PopUp(bool value) {
  if (popUp) SetPanel(*popUp, value, kPopUpTimes);
}

void InternetChecking::FirstFrame() {
  if (!serving_) return;
  auto& services = lf::PlatformServices::Current();
  if (!BlocksPlay(services)) LogPlaysOnNote(services);
  // The zero delay asks for the first check without waiting out an interval; until its answer
  // arrives, online_ is empty and WhenOnline queues work.
  InvokeRepeating([this] { IsInternetAvailable(); }, 0, kCheckInterval);
}

void InternetChecking::IsInternetAvailable() {
  auto& services = lf::PlatformServices::Current();
  const bool blocks = BlocksPlay(services);
  // Where play goes on without a connection, the check says so and only marks the screen while
  // there is none.
  if (!blocks) LogPlaysOnNote(services);
  lf::Connectivity* connectivity = services.connectivity.get();
  if (!connectivity) {
    Heard(true);  // nothing can tell: the network work is tried
    return;
  }
  // Answered later when the question goes to a worker; by then this may be gone.
  lf::Ref<InternetChecking> self(this);
  // The blocking rule is captured with the question, so a late reply is handled by the rule in
  // force when it was asked.
  connectivity->Ask([self, blocks](bool answer) {
    InternetChecking* checking = self.get();
    if (!checking) return;
    if (blocks) {
      checking->Answer(answer);
    } else {
      checking->Mark(answer);
    }
  });
}

void InternetChecking::Answer(bool connected) {
  Heard(connected);
  if (connected) {
    lf::Log::Info("Internet Available");
    PopUp(false);
  } else {
    lf::Log::Info("No internet connection");
    PopUp(true);
  }
}

void InternetChecking::Mark(bool connected) {
  if (offlineMark) offlineMark->SetActive(!connected);
  Heard(connected);
}

// Between calls, waiting_ is empty whenever online_ is true: WhenOnline adds entries only
// otherwise, and a positive answer empties the list here.
void InternetChecking::Heard(bool connected) {
  online_ = connected;
  if (!connected || waiting_.empty()) return;
  lf::Log::Info("Online again: " + std::to_string(waiting_.size()) +
                " piece(s) of network work that waited run now");
  // Work that runs may hand in more; it joins the list for the next answer, or runs at once.
  auto ready = std::move(waiting_);
  // A moved-from vector has no guaranteed content, so it is cleared before work() can reach
  // WhenOnline and append to it. Looping over the separate list also keeps such an append from
  // invalidating the iteration.
  waiting_.clear();
  for (auto& [name, work] : ready) work();
}

bool InternetChecking::WhenOnline(lf::World& world, const std::string& name,
                                  std::function<void()> work) {
  InternetChecking* checking = world.Service<InternetChecking>();
  // No answer yet counts as offline here, so work handed in during the first frames waits instead
  // of failing. Without the service nothing would ever release it, so it runs now.
  if (!checking || checking->online_.value_or(false)) {
    work();
    return true;
  }
  // A replacement keeps the earlier entry's place in the queue: with A and B waiting, a new A
  // still runs before B.
  for (auto& [waitingName, waitingWork] : checking->waiting_) {
    if (waitingName == name) {
      waitingWork = std::move(work);
      return false;
    }
  }
  lf::Log::Info("Waiting for a connection: " + name);
  checking->waiting_.emplace_back(name, std::move(work));
  return false;
}

// An unknown name changes nothing. Work that Heard has already taken off the list can no longer be
// dropped, even if it has not run yet.
void InternetChecking::Forget(lf::World& world, const std::string& name) {
  if (InternetChecking* checking = world.Service<InternetChecking>()) {
    std::erase_if(checking->waiting_, [&](const auto& entry) { return entry.first == name; });
  }
}

void InternetChecking::Quit() { lf::Application::Current().Quit(); }

}  // namespace linefall
