#include "platform/render/Video.h"

#include <cassert>

#include "platform/engine/Engine.h"

#include "platform/log/Log.h"

namespace lf {
namespace {
Video* current = nullptr;
}

Video::Video(Options options) : options_(std::move(options)) { current = this; }

Video::~Video() {
  if (current == this) current = nullptr;
}

Video& Video::Current() {
  assert(current && "no video: the engine is not running");
  return *current;
}

bool Video::PollEvents(Input&) { return true; }

void Video::Draw(World&, bool) {}

bool Video::SavePng(const std::filesystem::path& file) {
  Log::Error("Cannot write " + file.string() + ": this build draws nothing yet");
  return false;
}

void RegisterRenderTypes() {}

std::optional<Vector2> MainCameraWorldToScreen(Vector3, std::string& why) {
  why = "there is no main camera";
  return std::nullopt;
}

}  // namespace lf
