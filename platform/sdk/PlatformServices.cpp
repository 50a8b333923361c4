#include "platform/sdk/PlatformServices.h"

#include <cassert>

namespace lf {
namespace {
thread_local PlatformServices* current = nullptr;
}

bool PlatformServices::SetClipboardText(const std::string& text) {
  return sharing && sharing->SetClipboardText(text);
}

void PlatformServices::Pump() {
  // The longest a request can take is its total timeout; this is only a backstop.
  if (settleNetwork && http) http->WaitForAnswers(std::chrono::seconds(30));
  if (http) http->Pump();
  if (ads) ads->Pump();
  if (cloud) cloud->Pump();
  if (permissions) permissions->Pump();
}

PlatformServices& PlatformServices::Current() {
  assert(current && "no platform services: the engine is not running");
  return *current;
}

void PlatformServices::SetCurrent(PlatformServices* services) { current = services; }

}  // namespace lf
