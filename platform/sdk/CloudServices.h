// The cloud services SDK, as the game uses it: a dependency check, analytics events by name,
// remote configuration (fetch, status, activation, values as text) and push messaging (a
// registration token and incoming messages).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/sdk/Task.h"

namespace lf {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
std::string ToString(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
std::string ToString(LastFetchStatus status);

struct ConfigInfo {
  // Pending before the first fetch has ended and while one is under way.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  // When the last successful fetch ended (the epoch before the first).
  std::chrono::system_clock::time_point fetchTime{};
};

struct PushMessage {
  std::string from;
  std::string messageId;
};

class CloudServices {
 public:
  virtual ~CloudServices() = default;

  // Ends with the dependency status; its continuation may run on a worker thread.
  virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
  // A handle to the SDK's application object (opaque to the game).
  virtual std::string DefaultApp() = 0;

  virtual void LogEvent(const std::string& name) = 0;

  // Remote configuration. A fetch with a cache expiration of zero always asks the server.
  // Whether this build has a remote configuration to fetch at all (a build without one does not
  // ask).
  virtual bool RemoteConfigured() { return true; }
  virtual Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
  virtual ConfigInfo Info() = 0;
  // Makes the last fetched values the ones read; ends with whether anything changed.
  virtual Task<bool> ActivateAsync() = 0;
  virtual std::string GetValue(const std::string& key) = 0;

  // Messaging; handlers may run on whichever thread the SDK raises its events on.
  virtual void OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
  virtual void OnMessageReceived(std::function<void(const PushMessage&)> handler) = 0;

  // Called once per frame on the main thread by the platform services: an SDK that raises
  // events of its own delivers them here.
  virtual void Pump() {}
};

}  // namespace lf
