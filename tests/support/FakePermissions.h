// Runtime permissions for tests: the test decides what a check answers and how, and when, the
// player answers a request. Permissions go by the names a phone's system gives them
// (kNotifications).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Permissions.h"

namespace lf::test {

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class FakePermissions final : public Permissions {
 public:
  static constexpr const char* kNotifications = "android.permission.POST_NOTIFICATIONS";

  // What a check answers, by permission (absent: not granted). A grant sets it.
  std::map<std::string, bool> authorized;
  // Set: requests are answered so from the next Pump. None: they wait for Answer().
  std::optional<PermissionAnswer> answerOnPump;
  std::vector<std::string> checks, requests;

  bool HasUserAuthorizedPermission(Permission permission) override {
    const std::string name = Name(permission);
    checks.push_back(name);
    auto found = authorized.find(name);
    return found != authorized.end() && found->second;
  }
  void RequestUserPermission(Permission permission, PermissionCallbacks callbacks) override {
    requests.push_back(Name(permission));
    waiting_.emplace_back(Name(permission), std::move(callbacks));
  }
  void Pump() override {
    if (answerOnPump) Answer(*answerOnPump);
  }

  // The player answers every request waiting, now, through exactly one callback each.
  void Answer(PermissionAnswer answer) {
    std::vector<std::pair<std::string, PermissionCallbacks>> answering;
    answering.swap(waiting_);
    for (const auto& [permission, callbacks] : answering) {
      const auto& callback = answer == PermissionAnswer::Granted  ? callbacks.granted
                             : answer == PermissionAnswer::Denied ? callbacks.denied
                                                                  : callbacks.deniedAndDontAskAgain;
      if (answer == PermissionAnswer::Granted) authorized[permission] = true;
      if (callback) callback(permission);
    }
  }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  static std::string Name(Permission permission) {
    switch (permission) {
      case Permission::PostNotifications:
        return kNotifications;
    }
    return {};
  }

  std::vector<std::pair<std::string, PermissionCallbacks>> waiting_;
};

}  // namespace lf::test
