// Runtime permissions for tests: the test decides what a check answers and how, and when, the
// player answers a request.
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
  // What a check answers, by permission (absent: not granted). A grant sets it.
  std::map<std::string, bool> authorized;
  // Set: requests are answered so from the next Pump. None: they wait for Answer().
  std::optional<PermissionAnswer> answerOnPump;
  std::vector<std::string> checks, requests;

  bool HasUserAuthorizedPermission(const std::string& permission) override {
    checks.push_back(permission);
    auto found = authorized.find(permission);
    return found != authorized.end() && found->second;
  }
  void RequestUserPermission(const std::string& permission,
                             PermissionCallbacks callbacks) override {
    requests.push_back(permission);
    waiting_.emplace_back(permission, std::move(callbacks));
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
  std::vector<std::pair<std::string, PermissionCallbacks>> waiting_;
};

}  // namespace lf::test
