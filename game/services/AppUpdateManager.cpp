/*
 * Fetches the remote configuration and turns it into two records, the update panel's visibility
 * and the stored flag behind the more-games button. Control runs from CheckRemoteConfigValues
 * through Fetch and FetchComplete to Apply, which calls CheckForUpdate when the update record asks
 * for it. Each step that waits holds an lf::Ref to the component and tests it before going on,
 * since the component may have gone meanwhile. Apply reads the values only after the activation
 * that FetchComplete starts.
 */
#include "game/services/AppUpdateManager.h"

#include <ctime>
#include <optional>

#include "game/services/InternetChecking.h"
#include "platform/app/Application.h"
#include "platform/content/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/store/Store.h"

namespace linefall {
namespace {

// Null where there are no cloud services. Only CheckRemoteConfigValues tests for that; the later
// steps dereference the result, so they have to be reached through it.
lf::CloudServices* PlatformCloud() { return lf::PlatformServices::Current().cloud.get(); }

// Gives local time, not UTC. The format yields 19 characters for a four-digit year, well within
// the buffer.
std::string DateTimeText(std::chrono::system_clock::time_point t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
  return text;
}

}  // namespace

void UpdateData::Fields(lf::FieldVisitor& v) {
  v("gameVersion", gameVersion);
  v("link", link);
  v("shouldUpdate", shouldUpdate);
}

void MoreGamesData::Fields(lf::FieldVisitor& v) {
  v("games_link", games_link);
  v("isActive", isActive);
}

void AppUpdateManager::Fields(lf::FieldVisitor& v) {
  v("updateConfigData", updateConfigData);
  v("moreGamesConfigData", moreGamesConfigData);
  v("updatePanel", updatePanel);
}

void AppUpdateManager::OnCreate() { serving_ = lf::ClaimService(*this); }

// Once every service of the scene is there, the connectivity check among them.
void AppUpdateManager::FirstFrame() {
  if (serving_) CheckRemoteConfigValues();
}

// The returned task fails without cloud services and completes with false when unconfigured;
// otherwise the lambda or Fetch settles it later through its own copy of the handle.
lf::Task<bool> AppUpdateManager::CheckRemoteConfigValues() {
  lf::Task<bool> handled;
  lf::CloudServices* cloud = PlatformCloud();
  if (!cloud) {
    handled.Fail("no cloud services");
    return handled;
  }
  if (!cloud->RemoteConfigured()) {
    // ClearAllData can bring control here again in the same run, so the flag keeps the line from
    // being logged twice.
    if (!toldUnconfigured_) {
      lf::Log::Info(
          "This build has no remote configuration: the update notice and the "
          "more-games link stay as they are");
    }
    toldUnconfigured_ = true;
    handled.Complete(false);
    return handled;
  }
  InternetChecking::WhenOnline(world(), "remote configuration fetch",
                               [self = lf::Ref<AppUpdateManager>(this), handled] {
                                 if (self) {
                                   self->Fetch(handled);
                                 } else {
                                   handled.Fail("the update manager has gone");
                                 }
                               });
  return handled;
}

// Completing with true means only that the attempt has ended: it also happens after an
// unsuccessful fetch, and before the activation started by FetchComplete has finished.
void AppUpdateManager::Fetch(const lf::Task<bool>& handled) {
  lf::Log::Info("Fetching Data....");
  PlatformCloud()
      ->FetchAsync(std::chrono::seconds(0))
      .ContinueWithOnMainThread(
          [self = lf::Ref<AppUpdateManager>(this), handled](const lf::Task<bool>& fetch) {
            if (self) self->FetchComplete(fetch);
            handled.Complete(true);
          });
}

// The outcome is taken from the service's own fetch status, so the task passed in is ignored. On
// failure nothing is activated and both records stay as they were.
void AppUpdateManager::FetchComplete(const lf::Task<bool>&) {
  lf::CloudServices* cloud = PlatformCloud();
  lf::ConfigInfo info = cloud->Info();
  if (info.lastFetchStatus != lf::LastFetchStatus::Success) {
    lf::Log::Error("FetchComplete was unsuccessful\nLastFetchStatus: " +
                   lf::ToString(info.lastFetchStatus));
    return;
  }
  cloud->ActivateAsync().ContinueWithOnMainThread(
      [self = lf::Ref<AppUpdateManager>(this)](const lf::Task<bool>&) {
        if (self) self->Apply();
      });
}

void AppUpdateManager::Apply() {
  lf::CloudServices* cloud = PlatformCloud();
  lf::Log::Info("Remote data loaded and ready for use. Last fetch time " +
                DateTimeText(cloud->Info().fetchTime) + "..");
  std::string update = cloud->GetValue("update_data");
  std::string moreGames = cloud->GetValue("more_games");
  // A record that cannot be read is refused whole: the one before it stays in force, and so do
  // the stored flag and the panel.
  std::string why;
  std::optional<UpdateData> updateRecord =
      lf::RecordFromJson<UpdateData>(update, "update_data", why);
  if (!updateRecord) lf::Log::Error(why + "; the previous update record stays");
  std::optional<MoreGamesData> moreGamesRecord =
      lf::RecordFromJson<MoreGamesData>(moreGames, "more_games", why);
  if (!moreGamesRecord) lf::Log::Error(why + "; the previous more-games record stays");
  // MoreBtns reads this stored flag in its first frame, so a button already on screen keeps its
  // state until it is created again.
  if (moreGamesRecord) {
    moreGamesConfigData = std::move(*moreGamesRecord);
    // Reaches the file with the store's next save.
    lf::Store::Main().SetInt("MoreGameData", moreGamesConfigData.isActive ? 1 : 0);
  }
  // The more-games record is dealt with before this return, so an unreadable update record does
  // not hold it back.
  if (!updateRecord) return;
  updateConfigData = std::move(*updateRecord);
  // With shouldUpdate false the panel is left as it is, not hidden.
  if (updateConfigData.shouldUpdate) CheckForUpdate();
}

// Only the last character of the version is compared, as text: version "1.4.7" gives "7", so a
// gameVersion of "7" hides the panel and "8" or "1.4.7" shows it. An empty version gives an empty
// string.
void AppUpdateManager::CheckForUpdate() {
  std::string version = lf::Application::Version();
  std::string last = version.empty() ? std::string() : version.substr(version.size() - 1);
  lf::Log::Info("Game Version is " + last);
  bool equal = updateConfigData.gameVersion == last;
  lf::Log::Info("Ordinal comparison: <" + updateConfigData.gameVersion + "> and <" + last +
                "> are " + (equal ? "equal." : "not equal."));
  if (equal) {
    lf::Log::Info("Using Updated Version");
    if (updatePanel) updatePanel->SetActive(false);
  } else {
    lf::Log::Info("Need force Update");
    if (updatePanel) updatePanel->SetActive(true);
  }
}

void AppUpdateManager::OpenLink() {
  lf::Application::Current().OpenURL(updateConfigData.link);
  lf::Application::Current().Quit();
}

}  // namespace linefall
