/*
 * Quit and CaptureScreenshot merely note a request, to be read through QuitRequested and
 * TakeCaptureRequest, whereas OpenURL acts at once on an address that IsWebAddress accepts. The
 * current application is a per-thread pointer, so Current needs an earlier SetCurrent on the same
 * thread.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/app/BuildInfo.h"
#include "platform/app/Settings.h"
#include "platform/log/Log.h"

namespace lf {
namespace {
thread_local Application* currentApplication = nullptr;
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

void Application::Quit() { quit_ = true; }

bool Application::OpenURL(const std::string& url) {
  // Recorded before the check, so OpenedUrls also holds refused addresses.
  openedUrls_.Push(url);
  if (!IsWebAddress(url)) {
    Log::Error("Refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  if (!options_.opener) {
    Log::Info("Open link: " + url);
    return true;
  }
  return options_.opener->Open(url);
}

void Application::CaptureScreenshot(const std::string& fileName) {
  captureRequest_ = options_.dataPath / fileName;
}

std::filesystem::path Application::TakeCaptureRequest() {
  // The exchange empties the request, so it is taken once; a second CaptureScreenshot before that
  // replaces the first.
  return std::exchange(captureRequest_, {});
}

Application& Application::Current() {
  assert(currentApplication && "no application: the engine is not running");
  return *currentApplication;
}

void Application::SetCurrent(Application* app) { currentApplication = app; }

}  // namespace lf
