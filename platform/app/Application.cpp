#include "platform/app/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/app/BuildInfo.h"
#include "platform/app/Settings.h"
#include "platform/log/Log.h"

extern char** environ;

namespace lf {
namespace {
Application* current = nullptr;
}

bool IsWebAddress(const std::string& url) {
  std::string lower(url.size(), '\0');
  std::transform(url.begin(), url.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!scheme) return false;
  std::size_t rest = lower.find("://") + 3;
  if (rest >= url.size()) return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

Application::Application(Options options) : options_(std::move(options)) {}

std::string Application::Version() { return build::kVersion; }
std::string Application::ProductName() { return build::kProductName; }
std::string Application::Identifier() const {
  return Settings::Current().String("applicationIdentifier");
}

Application::~Application() { ReapChildren(); }

void Application::ReapChildren() {
  // Without waiting: xdg-open returns once it has handed the address over.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Application::Quit() { quit_ = true; }

bool Application::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (!IsWebAddress(url)) {
    Log::Error("Refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  if (!options_.launchLinks) {
    Log::Info("Open link: " + url);
    return true;
  }
  // Straight to the program, never through a shell, so the address is one argument whatever
  // it holds.
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error("Could not open '" + url + "': xdg-open is not available");
    return false;
  }
  children_.push_back(pid);
  ReapChildren();
  return true;
}

void Application::CaptureScreenshot(const std::string& fileName) {
  captureRequest_ = options_.dataPath / fileName;
}

std::filesystem::path Application::TakeCaptureRequest() {
  return std::exchange(captureRequest_, {});
}

Application& Application::Current() {
  assert(current && "no application: the engine is not running");
  return *current;
}

void Application::SetCurrent(Application* app) { current = app; }

}  // namespace lf
