#include "game/services/CloudServicesInit.h"

#include "platform/log/Log.h"
#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {

void CloudServicesInit::OnCreate() { serving_ = lf::ClaimService(*this); }

std::string CloudServicesInit::app() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->app;
}

void CloudServicesInit::FirstFrame() {
  lf::CloudServices* cloud = lf::PlatformServices::Current().cloud.get();
  if (!serving_ || !cloud) return;
  cloud->OnTokenReceived(&CloudServicesInit::OnTokenReceived);
  cloud->OnMessageReceived(&CloudServicesInit::OnMessageReceived);
  // The continuation may run on a worker thread after the provider has gone; it touches only
  // what it owns.
  cloud->CheckAndFixDependenciesAsync().ContinueWith(
      [shared = shared_, app = cloud->DefaultApp()](const lf::Task<lf::DependencyStatus>& task) {
        lf::DependencyStatus status = task.Result();
        if (!task.IsFaulted() && status == lf::DependencyStatus::Available) {
          std::lock_guard lock(shared->mutex);
          shared->app = app;
          lf::Log::Info("Cloud services initialised");
        } else {
          // A check that failed has no status: its result would read as "Available".
          lf::Log::Error("Could not resolve all cloud services dependencies: " +
                         (task.IsFaulted() ? task.Error() : lf::ToString(status)));
        }
      });
}

void CloudServicesInit::OnTokenReceived(const std::string&) {
  lf::Log::Info("Received a registration token");
}

void CloudServicesInit::OnMessageReceived(const lf::PushMessage& m) {
  lf::Log::Info("Received a new message from: " + m.from);
  lf::Log::Info("Message ID: " + m.messageId);
}

}  // namespace linefall
