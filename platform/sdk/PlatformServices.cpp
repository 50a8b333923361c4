#include "platform/sdk/PlatformServices.h"

#include <cassert>

namespace lf {
namespace {
thread_local PlatformServices* currentServices = nullptr;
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
  assert(currentServices && "no platform services: the engine is not running");
  return *currentServices;
}

void PlatformServices::SetCurrent(PlatformServices* services) { currentServices = services; }

}  // namespace lf
