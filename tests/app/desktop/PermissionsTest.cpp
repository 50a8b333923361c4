/*
 * Checks that a permission request is answered later, from a pump, and through exactly one of its
 * three callbacks. Journal turns whichever callback ran into a line of text, so comparing the
 * whole list shows both which answer came and that no other did. The desktop's own permissions are
 * tried first, then the test double in both its modes: answering by itself on a pump, or waiting
 * for the test's Answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/DesktopPermissions.h"
#include "support/FakePermissions.h"

namespace lf {
namespace {

constexpr Permission kNotifications = Permission::PostNotifications;

// Which callbacks ran, as "<callback> <permission>".
PermissionCallbacks Journal(std::vector<std::string>& heard) {
  // The lambdas hold a reference to the caller's vector, so it must outlive the last pump that can
  // answer.
  return {.denied = [&](const std::string& p) { heard.push_back("denied " + p); },
          .granted = [&](const std::string& p) { heard.push_back("granted " + p); },
          .deniedAndDontAskAgain = [&](const std::string& p) { heard.push_back("never " + p); }};
}

TEST(PermissionsTest, TheDesktopGrantsFromTheNextPump) {
  DesktopPermissions permissions;
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kNotifications));
  std::vector<std::string> heard;
  permissions.RequestUserPermission(kNotifications, Journal(heard));
  EXPECT_TRUE(heard.empty());
  permissions.Pump();
  // A second pump must not repeat the answer, which would add a second line.
  permissions.Pump();
  EXPECT_EQ(heard,
            std::vector<std::string>{std::string("granted ") + DesktopPermissions::kNotifications});
}

TEST(PermissionsTest, TheDoubleGivesEachAnswerThroughItsOneCallback) {
  struct Case {
    test::PermissionAnswer answer;
    const char* heard;
    bool grantedAfter;
  };
  for (const Case& c : {Case{test::PermissionAnswer::Granted, "granted", true},
                        Case{test::PermissionAnswer::Denied, "denied", false},
                        Case{test::PermissionAnswer::DeniedAndDontAskAgain, "never", false}}) {
    SCOPED_TRACE(c.heard);
    for (const bool onPump : {true, false}) {
      test::FakePermissions permissions;
      if (onPump) permissions.answerOnPump = c.answer;
      EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kNotifications));
      std::vector<std::string> heard;
      permissions.RequestUserPermission(kNotifications, Journal(heard));
      EXPECT_TRUE(heard.empty());
      permissions.Pump();
      if (!onPump) {
        EXPECT_TRUE(heard.empty()) << "held until the test answers";
        EXPECT_EQ(permissions.Waiting(), 1u);
        permissions.Answer(c.answer);
      }
      // With answerOnPump set this is the second pump, which must add nothing; otherwise it is the
      // first one after Answer.
      permissions.Pump();
      const std::string name = test::FakePermissions::kNotifications;
      EXPECT_EQ(heard, std::vector<std::string>{std::string(c.heard) + " " + name});
      EXPECT_EQ(permissions.HasUserAuthorizedPermission(kNotifications), c.grantedAfter);
      EXPECT_EQ(permissions.requests, std::vector<std::string>{name});
    }
  }
}

}  // namespace
}  // namespace lf
