// The providers a player of the desktop build uses, installed by the engine at start-up.
#pragma once

#include <filesystem>

#include "platform/sdk/PlatformServices.h"

namespace lf {

struct DesktopServiceOptions {
  std::filesystem::path dataDir;  // analytics.jsonl, the messaging token
  bool headless = true;
};

void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions& options);

}  // namespace lf
