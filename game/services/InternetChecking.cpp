#include "game/services/InternetChecking.h"

#include "game/menus/PopupPanel.h"
#include "platform/app/Application.h"
#include "platform/content/Field.h"
#include "platform/log/Log.h"
#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {
namespace {

constexpr const char* kUnsupported = "Internet checking is only supported on Android.";
constexpr PanelTimes kPopUpTimes{InternetChecking::SCALE_ONE_ONE_ANIMATION_TIME,
                                 InternetChecking::SCALE_ONE_ANIMATION_TIME,
                                 InternetChecking::SCALE_ZERO_ANIMATION_TIME};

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

void InternetChecking::OnCreate() { serving_ = lf::ClaimInstance(Instance, *this); }

bool InternetChecking::PopUp() const { return popUp && popUp->ActiveSelf(); }

void InternetChecking::PopUp(bool value) {
  if (popUp) SetPanel(*popUp, value, kPopUpTimes);
}

void InternetChecking::FirstFrame() {
  if (!serving_) return;
  auto& services = lf::PlatformServices::Current();
  if (lf::AndroidBridge* android = services.android.get()) {
    lf::JavaObject activity = android->CurrentActivity();
    lf::JavaValue manager =
        android->Call(activity, "getSystemService", {std::string("connectivity")});
    if (auto* m = std::get_if<lf::JavaObject>(&manager)) connectivityManager = *m;
  } else {
    lf::Log::Info(kUnsupported);
  }
  InvokeRepeating([this] { IsInternetAvailable(); }, 0, kCheckInterval);
}

void InternetChecking::IsInternetAvailable() {
  auto& services = lf::PlatformServices::Current();
  bool connected = false;
  if (lf::AndroidBridge* android = services.android.get()) {
    lf::JavaValue info = android->Call(connectivityManager, "getActiveNetworkInfo", {});
    auto* object = std::get_if<lf::JavaObject>(&info);
    networkInfo = object ? *object : lf::JavaObject{};
    if (networkInfo) {
      lf::JavaValue answer = android->Call(networkInfo, "isConnected", {});
      auto* yes = std::get_if<bool>(&answer);
      connected = yes && *yes;
    }
  } else {
    // Elsewhere the game plays on without a connection: the check says so and, where the
    // platform can tell, only marks the screen while there is none.
    lf::Log::Info(kUnsupported);
    if (services.connectivity) {
      // Answered later when the question goes to a worker; by then this may be gone.
      lf::Ref<InternetChecking> self(this);
      services.connectivity->Ask([self](bool answer) {
        if (InternetChecking* checking = self.get()) checking->Mark(answer);
      });
    } else {
      Heard(true);  // nothing can tell: the network work is tried
    }
    return;
  }
  Answer(connected);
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

void InternetChecking::Heard(bool connected) {
  online_ = connected;
  if (!connected || waiting_.empty()) return;
  lf::Log::Info("Online again: " + std::to_string(waiting_.size()) +
                " piece(s) of network work that waited run now");
  // Work that runs may hand in more; it joins the list for the next answer, or runs at once.
  auto ready = std::move(waiting_);
  waiting_.clear();
  for (auto& [name, work] : ready) work();
}

bool InternetChecking::WhenOnline(const std::string& name, std::function<void()> work) {
  InternetChecking* checking = Instance.get();
  if (!checking || checking->online_.value_or(false)) {
    work();
    return true;
  }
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

void InternetChecking::Forget(const std::string& name) {
  if (InternetChecking* checking = Instance.get()) {
    std::erase_if(checking->waiting_, [&](const auto& entry) { return entry.first == name; });
  }
}

void InternetChecking::Quit() { lf::Application::Current().Quit(); }

}  // namespace linefall
