#include "platform/audio/Audio.h"

#include <cassert>

#include "platform/engine/Engine.h"

namespace lf {
namespace {
Audio* current = nullptr;
}

Audio::Audio(bool silent) : silent_(silent) { current = this; }

Audio::~Audio() {
  if (current == this) current = nullptr;
}

Audio& Audio::Current() {
  assert(current && "no audio: the engine is not running");
  return *current;
}

void Audio::Update(double) {}

void Audio::Pause(bool) {}

void RegisterAudioTypes() {}

}  // namespace lf
