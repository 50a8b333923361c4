/*
 * Turns cloud calls into work that mostly ends later: the dependency check on an executor, a fetch
 * in the HTTP client's callback, token and message handlers in Pump. Remote values pass through
 * two stages: a successful fetch fills fetched_, ActivateAsync copies it to active_, and GetValue
 * reads active_ alone, so a fetch by itself changes nothing a caller reads. Events are recorded in
 * memory before they go to a sink or the file. The token is read or made when first needed, then
 * held in memory.
 */
#include "app/desktop/DesktopCloudServices.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/Settings.h"
#include "platform/data/JsonText.h"
#include "platform/data/LocalFile.h"
#include "platform/log/Log.h"
#include "platform/sdk/PlatformServices.h"

namespace lf {
namespace {

using SystemClock = std::chrono::system_clock;

constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr const char* kTokenFile = "messaging_token";
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kShortestToken = 32;  // hex digits
constexpr std::size_t kMaxTokenFileBytes = 4096;
constexpr const char* kValueKeys[] = {"update_data", "more_games"};

// strftime has no milliseconds, so they are appended after its text: 1500 ms after the epoch gives
// 1970-01-01T00:00:01.500Z.
std::string IsoUtc(SystemClock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(ms.count() % 1000));
  return text;
}

// The floor is half of what NewToken writes, so a kept token of 32 to 63 digits is still accepted.
// The unsigned char matters: isxdigit is undefined for negative values.
bool IsToken(const std::string& text) {
  return text.size() >= kShortestToken &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string NewToken() {
  // Not the game's seeded draws: a token must differ between installs, and taking it must not
  // shift a reproducible run's random sequence.
  std::random_device device;
  std::string token;
  for (std::size_t i = 0; i < kTokenBytes; ++i) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Each draw gives two digits, high half first: 0xA7 adds "a7", and 32 draws make 64 digits.
    const unsigned byte = device() & 0xFF;
    token += kHex[byte >> 4];
    token += kHex[byte & 0xF];
  }
  return token;
}

// The two values' text from the document, or none with the reason.
std::optional<std::map<std::string, std::string>> ParseDocument(const HttpResponse& response,
                                                                std::string& why) {
  if (!response.ok) {
    why = response.error;
    return std::nullopt;
  }
  std::string error;
  const std::optional<nlohmann::json> parsed =
      ParseJsonText(response.body, "the remote configuration", error);
  if (!parsed || !parsed->is_object()) {
    why = parsed ? "the document is not a JSON object" : error;
    return std::nullopt;
  }
  const nlohmann::json& document = *parsed;
  std::map<std::string, std::string> values;
  for (const char* key : kValueKeys) {
    auto member = document.find(key);
    // One missing or wrongly typed member, null included, rejects the whole document, so a result
    // holds both keys.
    if (member == document.end() || !(member->is_string() || member->is_object())) {
      why = std::string("the document has no text or object \"") + key + "\"";
      return std::nullopt;
    }
    // A string gives its bare text, without JSON quotes; an object is written compactly, so {"a":
    // 1} becomes {"a":1}.
    values[key] = member->is_string() ? member->get<std::string>() : member->dump();
  }
  return values;
}

}  // namespace

DesktopCloudServices::DesktopCloudServices(DesktopCloudOptions options)
    : options_(std::move(options)), self_(std::make_shared<DesktopCloudServices*>(this)) {}

// A thread executor of its own waits for the dependency check as it goes.
DesktopCloudServices::~DesktopCloudServices() = default;

Task<DependencyStatus> DesktopCloudServices::CheckAndFixDependenciesAsync() {
  if (dependencies_) return *dependencies_;
  dependencies_.emplace();
  Executor& executor = Executor::Choose(options_.executor, ownExecutor_);
  // The job captures copies of the task and the folder and touches no member, so it can run on a
  // worker without locking.
  executor.Run([task = *dependencies_, dir = options_.dataDir] {
    std::error_code ec;
    const bool writable =
        std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
    task.Complete(writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
  });
  return *dependencies_;
}

void DesktopCloudServices::LogEvent(const std::string& name) {
  events_.Push(name);
  const nlohmann::ordered_json line{{"time", IsoUtc(SystemClock::now())}, {"event", name}};
  // A name with invalid UTF-8 gets replacement characters; by default dump would throw. Newlines
  // in a name come out escaped, which keeps one event to one line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (options_.analyticsLine) {
    options_.analyticsLine(text);
    return;
  }
  const auto file = options_.dataDir / kAnalyticsFile;
  // Checked before rotation and opening, so a refused file is neither moved nor written. The event
  // is still in events_.
  if (const std::string refused = RefuseToWrite(file); !refused.empty()) {
    Log::Error("Analytics event '" + name + "' cannot be written to " + file.string() + ": it " +
               refused);
    return;
  }
  // Must come before the open: a stream opened earlier would follow the renamed file and keep
  // writing to it.
  RotateWhenFull(file, options_.analyticsFileBytes);
  std::ofstream out(file, std::ios::app);
  out << text << '\n';
  // Flushed before the test, since a failed write may show only once the buffer is emptied.
  out.flush();
  if (!out) Log::Error("Analytics event '" + name + "' cannot be written to " + file.string());
}

bool DesktopCloudServices::RemoteConfigured() {
  return !Settings::Current().String("remoteConfigUrl").empty();
}

Task<bool> DesktopCloudServices::FetchAsync(std::chrono::seconds cacheExpiration) {
  // With an expiration of 3600 s, a fetch 3599 s old answers at once and one 3600 s old does not;
  // zero skips the cache. A failed fetch leaves fetched_ and fetchTime alone, so the earlier
  // success still counts.
  if (fetched_ && cacheExpiration.count() > 0 &&
      SystemClock::now() - info_.fetchTime < cacheExpiration) {
    info_.lastFetchStatus = LastFetchStatus::Success;
    return Task<bool>::Completed(true);
  }
  if (fetching_) return *fetching_;

  Task<bool> task;
  const std::string url = Settings::Current().String("remoteConfigUrl");
  HttpClient* http = options_.http ? options_.http : PlatformServices::Current().http.get();
  if (url.empty() || !http) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    task.Fail(url.empty() ? "no remote configuration address is set" : "no HTTP client");
    return task;
  }
  // Stored before Get, because FetchDone dereferences fetching_ and a client might answer within
  // the call.
  fetching_ = task;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  http->Get(url, options_.request,
            [self = std::weak_ptr<DesktopCloudServices*>(self_)](const HttpResponse& response) {
              if (auto alive = self.lock()) (*alive)->FetchDone(response);
            });
  return task;
}

void DesktopCloudServices::FetchDone(const HttpResponse& response) {
  // The task is copied and fetching_ cleared before it ends, so code reacting to the result can
  // start a new fetch instead of joining this one.
  const Task<bool> task = *fetching_;
  fetching_.reset();
  std::string why;
  auto values = ParseDocument(response, why);
  if (!values) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    Log::Error("Remote configuration fetch failed: " + why);
    task.Fail(why);
    return;
  }
  // Values and status are set before Complete, so whoever sees the task end can activate at once.
  fetched_ = std::move(*values);
  info_ = {LastFetchStatus::Success, SystemClock::now()};
  task.Complete(true);
}

Task<bool> DesktopCloudServices::ActivateAsync() {
  // False means nothing changed: no fetch has succeeded yet, or its values equal the active ones.
  if (!fetched_ || *fetched_ == active_) return Task<bool>::Completed(false);
  active_ = *fetched_;
  return Task<bool>::Completed(true);
}

std::string DesktopCloudServices::GetValue(const std::string& key) {
  auto found = active_.find(key);
  // An unknown key, or any key before the first activation, reads as empty text.
  return found == active_.end() ? std::string{} : found->second;
}

const std::string& DesktopCloudServices::Token() {
  if (token_) return *token_;
  const auto file = options_.dataDir / kTokenFile;
  LocalFileError why;
  if (const std::optional<std::string> text = ReadLocalFile(file, kMaxTokenFileBytes, why)) {
    std::string kept;
    // Extraction stops at whitespace, which drops the newline written after the token.
    std::istringstream(*text) >> kept;
    if (IsToken(kept)) return token_.emplace(kept);
  } else if (why.fault != LocalFileFault::kMissing) {
    Log::Error("The messaging token file " + file.string() + " " + why.why +
               "; a new token replaces it");
  }

  // Held in memory before the file is tried, so a failed write still leaves one token for this
  // run.
  token_ = NewToken();
  // Written beside, then renamed over, so that a crash never leaves half a token behind. Whatever
  // was left beside goes first: a FIFO there would make opening it wait for a reader.
  const auto partial = options_.dataDir / (std::string(kTokenFile) + ".partial");
  std::error_code ec;
  // A missing file is no error here, but a failed removal stays in ec and stops the rename below.
  std::filesystem::remove(partial, ec);
  {
    std::ofstream out(partial, std::ios::trunc);
    out << *token_ << '\n';
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) {
    // Narrowed to the owner before the rename, so the new file has these rights when it takes its
    // final name.
    std::filesystem::permissions(
        partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  }
  if (!ec) std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    Log::Error("The messaging token cannot be kept in " + file.string());
  }
  return *token_;
}

void DesktopCloudServices::OnTokenReceived(std::function<void(const std::string&)> handler) {
  tokenWaiting_.push_back(std::move(handler));
}

void DesktopCloudServices::OnMessageReceived(std::function<void(const PushMessage&)> handler) {
  messageHandlers_.push_back(std::move(handler));
}

void DesktopCloudServices::DeliverMessage(const std::string& from, const std::string& id) {
  messages_.push_back({from, id});
}

void DesktopCloudServices::Pump() {
  std::vector<std::function<void(const std::string&)>> tokenHandlers;
  // Swapped out first: each handler is called once, and one registered during the loop waits for
  // the next Pump. With none waiting, Token is not called and no file is touched.
  tokenHandlers.swap(tokenWaiting_);
  for (const auto& handler : tokenHandlers) handler(Token());

  std::vector<PushMessage> messages;
  messages.swap(messages_);
  // Copied because a handler may register another, which could move the vector being walked.
  // Messages taken while no handler is registered are dropped.
  const auto handlers = messageHandlers_;
  for (const auto& message : messages) {
    for (const auto& handler : handlers) handler(message);
  }
}

}  // namespace lf
