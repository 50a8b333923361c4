/*
 * Runs whole game sessions on an engine with a fake permission service and checks when the splash
 * screen asks for the notification permission and what it logs. Each setup callback keeps a raw
 * pointer to the fake before the engine takes ownership, so the test can read the recorded checks
 * and requests for as long as the session lives. Each result is judged twice, by the fake's
 * records and by the lines in the shared log.
 */
#include "game/services/UserPermission.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/services/ServiceTesting.h"
#include "platform/sdk/PlatformServices.h"
#include "support/FakePermissions.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::FakePermissions;
using lf::test::GameSession;
using lf::test::PermissionAnswer;

constexpr const char* kNotifications = FakePermissions::kNotifications;

// The lines about the permission, in order.
std::vector<std::string> PermissionLines() {
  std::vector<std::string> found;
  for (const auto& line : lf::Log::Lines()) {
    // The search leaves out the first letter so that it finds both "permission granted!!" and
    // "PermissionCallbacks_PermissionDenied".
    if (line.find("ermission") != std::string::npos) found.push_back(line);
  }
  return found;
}

struct AnswerCase {
  const char* name;
  bool alreadyGranted;
  PermissionAnswer answer;
  // The complete list of permission lines expected, so an extra line fails the case just as a
  // missing one does.
  std::vector<std::string> lines;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class UserPermissionTest : public ::testing::TestWithParam<AnswerCase> {};

// The splash screen asks on its first frame; each answer writes one line through its own
// handler, and nothing is asked when the permission is there already.
TEST_P(UserPermissionTest, AsksOnlyWhenMissingAndLogsTheOneAnswer) {
  const AnswerCase& c = GetParam();
  FakePermissions* permissions = nullptr;
  GameSession game(std::nullopt, lf::test::TestEngineOptions{}, [&](lf::Engine& engine) {
    auto owned = std::make_unique<FakePermissions>();
    permissions = owned.get();
    permissions->authorized[kNotifications] = c.alreadyGranted;
    // AlreadyGranted carries Denied here, which the game should never receive: the expected
    // request count is 0 and the one expected line says granted.
    permissions->answerOnPump = c.answer;
    engine.services().permissions = std::move(owned);
  });
  game.Run(1);
  EXPECT_EQ(permissions->checks, std::vector<std::string>{kNotifications});
  EXPECT_EQ(permissions->requests.size(), c.alreadyGranted ? 0u : 1u);
  EXPECT_EQ(PermissionLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UserPermissionTest,
    ::testing::Values(
        AnswerCase{"AlreadyGranted", true, PermissionAnswer::Denied, {"permission granted!!"}},
        AnswerCase{"GrantedWhenAsked",
                   false,
                   PermissionAnswer::Granted,
                   {std::string(kNotifications) + " PermissionCallbacks_PermissionGranted"}},
        AnswerCase{"Denied",
                   false,
                   PermissionAnswer::Denied,
                   {std::string(kNotifications) + " PermissionCallbacks_PermissionDenied"}},
        AnswerCase{"DeniedAndDontAskAgain",
                   false,
                   PermissionAnswer::DeniedAndDontAskAgain,
                   {std::string(kNotifications) + " PermissionDeniedAndDontAskAgain"}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(UserPermission, EveryStartOfItsScreenAsksAgainWhileThePermissionIsMissing) {
  FakePermissions* permissions = nullptr;
  GameSession game(std::nullopt, lf::test::TestEngineOptions{}, [&](lf::Engine& engine) {
    auto owned = std::make_unique<FakePermissions>();
    permissions = owned.get();
    permissions->answerOnPump = PermissionAnswer::DeniedAndDontAskAgain;
    engine.services().permissions = std::move(owned);
  });
  game.Frames(2);
  ASSERT_EQ(permissions->requests.size(), 1u);
  // Loading the scene again starts the splash screen anew. The earlier "don't ask again" answer
  // does not hold back the second request, so the same line is then in the log twice.
  game.engine().scenes().Load("SplashScene");
  game.Frames(3);
  EXPECT_EQ(permissions->requests.size(), 2u);
  EXPECT_EQ(test::CountLines(std::string(kNotifications) + " PermissionDeniedAndDontAskAgain"), 2u);
}

}  // namespace
}  // namespace linefall
