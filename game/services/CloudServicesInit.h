// Starts the cloud services SDK at launch (its dependency check) and writes push-messaging
// events to the log.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/object/Behaviour.h"
#include "platform/sdk/CloudServices.h"

namespace linefall {

class CloudServicesInit final : public lf::Behaviour {
  LF_COMPONENT(CloudServicesInit)

 public:
  // The SDK's application handle, once the dependencies were found available.
  std::string app() const;

  // Handlers of the messaging events: they only write log lines (never the token itself), so
  // they may run on any thread and need nothing of the component.
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const lf::PushMessage& message);

 private:
  void OnCreate() override;
  void FirstFrame() override;

  // Written by the dependency check's continuation on a worker thread, which may outlive the
  // component at shutdown; hence shared, and guarded.
  struct Shared {
    std::mutex mutex;
    std::string app;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool serving_ = false;
};

}  // namespace linefall
