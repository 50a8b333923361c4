// Reads the two remote configuration records: a forced-update notice ("update_data") and the
// more-games link ("more_games"). Fetches at launch and after every erase of stored data, each
// time once a connection is there; a build with no remote configuration says so once and
// never asks.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/sdk/Task.h"

namespace linefall {

struct UpdateData {
  std::string gameVersion;  // the last character of the current release's version
  std::string link;         // where the update is
  bool shouldUpdate = false;
  void Fields(lf::FieldVisitor& v);
};

struct MoreGamesData {
  std::string games_link;
  bool isActive = false;
  void Fields(lf::FieldVisitor& v);
};

class AppUpdateManager final : public lf::Behaviour {
  LF_COMPONENT(AppUpdateManager)

 public:
  UpdateData updateConfigData;
  MoreGamesData moreGamesConfigData;
  lf::Ref<lf::GameObject> updatePanel;

  // Starts a fetch, or has one wait for the network; the task completes once FetchComplete has
  // run (at once, with false, where the build has no remote configuration).
  lf::Task<bool> CheckRemoteConfigValues();
  void FetchComplete(const lf::Task<bool>& fetchTask);
  void CheckForUpdate();
  // Bound to the update panel's button: opens the update link, then quits.
  void OpenLink();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override;
  void Fetch(const lf::Task<bool>& handled);
  void Apply();

  bool serving_ = false;
  bool toldUnconfigured_ = false;
};

}  // namespace linefall
