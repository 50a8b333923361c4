// The desktop cloud services: analytics as JSON lines in the data folder, a messaging token kept
// there, messages from the automation harness, and remote configuration fetched over HTTP(S)
// from the settings' remoteConfigUrl.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Recent.h"
#include "platform/log/Rotation.h"
#include "platform/net/Http.h"
#include "platform/sdk/CloudServices.h"

namespace lf {

struct DesktopCloudOptions {
  std::filesystem::path dataDir;  // analytics.jsonl, messaging_token
  // None: the platform services' client, looked up at every fetch.
  HttpClient* http = nullptr;
  // Where each analytics line goes instead of dataDir/analytics.jsonl (none: that file).
  std::function<void(const std::string& line)> analyticsLine = nullptr;
  // Once analytics.jsonl holds this much it is moved aside to analytics.jsonl.1.
  std::uintmax_t analyticsFileBytes = kRotatedFileBytes;
  // Where the dependency check runs (see Executor::Choose).
  Executor* executor = nullptr;
  // The remote configuration request: short enough that a dead server costs the player nothing,
  // a document of two small records, and the server's certificate checked.
  HttpOptions request{.connectTimeoutMs = 5000,
                      .totalTimeoutMs = 10000,
                      .maxBytes = std::size_t{64} * 1024,
                      .verifyTls = true};
};

// Remote configuration: the document is a JSON object whose members "update_data" and
// "more_games" are each a string or an object (whose JSON text is the value); anything else,
// like a transport failure or a non-2xx status, is a failed fetch that changes no value. A fetch
// ends from the HTTP client's Pump, on the main thread, and a failure writes its reason to the
// log; one asked while another is under way shares its task. Without an address the task has
// failed before FetchAsync returns. A cache expiration above zero is met by the last successful
// fetch while it is younger than that.
//
// Messaging: the token is made once (64 random hex digits), kept in dataDir/messaging_token and
// handed to every token handler from the Pump after it was registered; it is never logged.
class DesktopCloudServices final : public CloudServices {
 public:
  explicit DesktopCloudServices(DesktopCloudOptions options);
  ~DesktopCloudServices() override;
  DesktopCloudServices(const DesktopCloudServices&) = delete;
  DesktopCloudServices& operator=(const DesktopCloudServices&) = delete;

  // Available when the data folder can be written, else UnavailablePermission; ends on the
  // executor's worker (at once on an executor without threads). Every call answers with the
  // same task.
  Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  std::string DefaultApp() override { return "[DEFAULT]"; }

  // Events kept in memory for the state dump; the file keeps every one.
  static constexpr std::size_t kKeptEvents = 5000;

  // Appends {"time": ISO-8601 UTC, "event": name} as one line to dataDir/analytics.jsonl (or
  // hands it to the options' analyticsLine).
  void LogEvent(const std::string& name) override;
  // The most recent events logged, oldest first (the state dump's "analytics").
  const Recent<std::string>& Events() const { return events_; }

  // Whether the settings name a remote configuration address.
  bool RemoteConfigured() override;
  Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) override;
  ConfigInfo Info() override { return info_; }
  Task<bool> ActivateAsync() override;
  std::string GetValue(const std::string& key) override;

  void OnTokenReceived(std::function<void(const std::string& token)> handler) override;
  void OnMessageReceived(std::function<void(const PushMessage&)> handler) override;
  // A push message arrives (the harness's "message" step); handlers hear it from the next Pump.
  void DeliverMessage(const std::string& from, const std::string& id);

  void Pump() override;

 private:
  using Values = std::map<std::string, std::string>;

  void FetchDone(const HttpResponse& response);
  const std::string& Token();

  DesktopCloudOptions options_;
  // Read by a request's callback: a client that outlives this object calls nothing here.
  std::shared_ptr<DesktopCloudServices*> self_;

  std::unique_ptr<Executor> ownExecutor_;
  std::optional<Task<DependencyStatus>> dependencies_;

  Recent<std::string> events_{kKeptEvents};

  ConfigInfo info_;
  std::optional<Task<bool>> fetching_;
  std::optional<Values> fetched_;  // from the last successful fetch
  Values active_;

  std::optional<std::string> token_;
  std::vector<std::function<void(const std::string&)>> tokenWaiting_;
  std::vector<std::function<void(const PushMessage&)>> messageHandlers_;
  std::vector<PushMessage> messages_;
};

}  // namespace lf
