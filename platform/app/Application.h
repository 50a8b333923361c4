// Facts about the application and what it may ask of the system: version, product name,
// identifier, persistent data folder, quitting, opening a link, capturing the screen.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/LinkOpener.h"
#include "platform/log/Recent.h"

namespace lf {

class Application {
 public:
  // The opened links kept in memory, as many as the log keeps lines.
  static constexpr std::size_t kKeptUrls = 5000;

  struct Options {
    std::filesystem::path dataPath;
    // Where links go (none in headless runs and tests, which only record them).
    LinkOpener* opener = nullptr;
  };
  explicit Application(Options options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static std::string Version();
  static std::string ProductName();
  const std::filesystem::path& PersistentDataPath() const { return options_.dataPath; }

  void Quit();
  bool QuitRequested() const { return quit_; }

  // Hands an http or https address to the opener; anything else is refused with an error line.
  // Every address asked for is recorded, the kKeptUrls most recent ones in memory.
  bool OpenURL(const std::string& url);
  const Recent<std::string>& OpenedUrls() const { return openedUrls_; }

  // Asks for a PNG of a coming frame under `fileName` in the data folder.
  void CaptureScreenshot(const std::string& fileName);
  // The capture asked for, taken by the renderer when it draws (empty: none).
  std::filesystem::path TakeCaptureRequest();

  static Application& Current();
  static void SetCurrent(Application* app);

 private:
  Options options_;
  bool quit_ = false;
  Recent<std::string> openedUrls_{kKeptUrls};
  std::filesystem::path captureRequest_;
};

// True for an address whose scheme is http or https (case-insensitive) and that holds no
// characters a browser command line must never see.
bool IsWebAddress(const std::string& url);

}  // namespace lf
