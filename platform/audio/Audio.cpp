/*
 * Plays clips through a silent mixer until the sound device, opened in the background, is ready,
 * and through the device from then on. Callers hold voice numbers of this class, which playbacks_
 * maps to a mixer and that mixer's own voice, so a playback can change mixers without its caller
 * noticing. Update drives the switch, the silent mixer's time, the sources and the removal of
 * finished playbacks.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/log/Log.h"

namespace lf {
namespace {
thread_local Audio* currentAudio = nullptr;
}

Audio::Audio(bool silent, Executor* executor) : silent_(MakeSilentMixer()), active_(silent_.get()) {
  if (!silent)
    opening_ = Executor::Choose(executor, ownExecutor_).Async<DeviceMixer>(OpenDeviceMixer);
  currentAudio = this;
}

Audio::~Audio() {
  // A device still opening is closed here, on this thread, once it has opened.
  if (opening_.valid()) opening_.wait();
  // A later Audio on this thread may have taken the place, and must keep it.
  if (currentAudio == this) currentAudio = nullptr;
}

Audio& Audio::Current() {
  assert(currentAudio && "no audio: the engine is not running");
  return *currentAudio;
}

void Audio::Update(double delta) {
  using namespace std::chrono_literals;
  // The zero wait only polls, so a slow device never holds up a frame.
  if (opening_.valid() && opening_.wait_for(0s) == std::future_status::ready) SwitchToDevice();
  // Still needed after the switch, because one-shot sounds begun silently run to their end there.
  silent_->Advance(delta);
  // Empty references must go first: the next loop dereferences each one untested.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const Ref<AudioSource>& s : sources_) s->Refresh();
  std::erase_if(playbacks_, [](const auto& p) { return !p.second.mixer->Playing(p.second.voice); });
}

void Audio::WaitForDevice() {
  if (opening_.valid()) SwitchToDevice();
}

void Audio::SwitchToDevice() {
  // Blocks if the device is still opening, which WaitForDevice relies on. It also leaves the
  // future invalid, so the switch is tried once.
  DeviceMixer opened = opening_.get();
  if (!opened.mixer) {
    Log::Warning("No sound device: playing silently (" + opened.error + ")");
    return;
  }
  device_ = std::move(opened.mixer);
  // Carries over a pause requested before the device existed.
  device_->Pause(paused_);
  active_ = device_.get();
  for (auto& [id, p] : playbacks_) {
    // Only loops still playing move to the device, keeping their number and volume.
    if (!p.loop || !p.mixer->Playing(p.voice)) continue;
    p.mixer->Stop(p.voice);
    p.mixer = active_;
    p.voice = active_->Play(*p.clip, true, p.volume);
  }
}

void Audio::Pause(bool paused) {
  paused_ = paused;
  silent_->Pause(paused);
  if (device_) device_->Pause(paused);
}

Audio::Voice Audio::Play(const AudioClip& clip, bool loop, float volume) {
  Mixer::Voice voice = active_->Play(clip, loop, volume);
  if (voice == 0) return 0;
  // The clip is kept by address and played again if a loop changes mixers, so it must outlive the
  // playback.
  playbacks_[++last_] = {active_, voice, &clip, loop, volume};
  return last_;
}

bool Audio::Playing(Voice voice) const {
  auto it = playbacks_.find(voice);
  return it != playbacks_.end() && it->second.mixer->Playing(it->second.voice);
}

void Audio::Volume(Voice voice, float volume) {
  auto it = playbacks_.find(voice);
  if (it == playbacks_.end() || it->second.volume == volume) return;
  // Remembered as well as applied, since a loop that moves to the device restarts with this value.
  it->second.volume = volume;
  it->second.mixer->Volume(it->second.voice, volume);
}

void Audio::Stop(Voice voice) {
  auto it = playbacks_.find(voice);
  if (it == playbacks_.end()) return;
  it->second.mixer->Stop(it->second.voice);
  playbacks_.erase(it);
}

std::size_t Audio::PlayingCount() const {
  return static_cast<std::size_t>(
      std::count_if(playbacks_.begin(), playbacks_.end(),
                    [](const auto& p) { return p.second.mixer->Playing(p.second.voice); }));
}

void Audio::Join(AudioSource& source) { sources_.emplace_back(&source); }

void Audio::Leave(AudioSource& source) {
  std::erase_if(sources_, [&source](const Ref<AudioSource>& s) { return s.get() == &source; });
}

void RegisterAudioTypes() { Registry::Instance().Component<AudioSource>(); }

}  // namespace lf
