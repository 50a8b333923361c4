#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

namespace lf {
namespace {

// The clips are 44.1 kHz 16-bit; SDL converts if the device wants something else.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
// A voice is its mixer channel in the low bits and a serial above, so that a channel reused by a
// later playback does not answer for an earlier one.
constexpr int kChannelBits = 16;
// The voice's channel number of the music stream (SDL2_mixer has one), past every mixer channel.
constexpr int kStreamChannel = (1 << kChannelBits) - 1;

std::atomic<bool> deviceOpen{false};

class SdlMixer final : public Mixer {
 public:
  SdlMixer() : owners_(Mix_AllocateChannels(-1), 0) {}

  ~SdlMixer() override {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
  }

  Voice Play(const AudioClip& clip, bool loop, float volume) override {
    if (clip.Streamed() && !StreamBusy()) {
      if (Voice voice = PlayStreamed(clip, loop, volume)) return voice;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int channel = FreeChannel();
    // The volume goes on before the sound starts. A sound started while paused is only started
    // on the resume: started and paused at once, the mixer thread could play it out in between.
    Mix_Volume(channel, Level(volume));
    if (paused_) {
      waiting_[channel] = {chunk, loop, clip.file};
    } else if (!Start(channel, chunk, loop, clip.file)) {
      return 0;
    }
    Voice voice = (++serial_ << kChannelBits) | static_cast<Voice>(channel);
    owners_[channel] = voice;
    return voice;
  }

  bool Playing(Voice voice) const override {
    if (voice != 0 && voice == streamOwner_) return StreamBusy();
    int channel = Owned(voice);
    return channel >= 0 && (Mix_Playing(channel) || waiting_.contains(channel));
  }

  void Volume(Voice voice, float volume) override {
    if (voice != 0 && voice == streamOwner_) Mix_VolumeMusic(Level(volume));
    if (int channel = Owned(voice); channel >= 0) Mix_Volume(channel, Level(volume));
  }

  void Stop(Voice voice) override {
    if (voice != 0 && voice == streamOwner_) {
      Mix_HaltMusic();
      streamWaiting_.reset();
      streamOwner_ = 0;
    }
    if (int channel = Owned(voice); channel >= 0) {
      Mix_HaltChannel(channel);
      waiting_.erase(channel);
      owners_[channel] = 0;
    }
  }

  void Pause(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
      // The mixer marks a paused channel with the time of the pause, and reads a time of 0 as
      // not paused: a pause within the first millisecond of the device (or of a wrap of the
      // 32-bit clock) would be lost.
      while (SDL_GetTicks() == 0) SDL_Delay(1);
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
      for (auto& [channel, start] : waiting_) Start(channel, start.chunk, start.loop, start.file);
      waiting_.clear();
      if (streamWaiting_) StartStream(*streamWaiting_);
      streamWaiting_.reset();
    }
  }

 private:
  static int Level(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  static bool Start(int channel, Mix_Chunk* chunk, bool loop, const std::filesystem::path& file) {
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) >= 0) return true;
    Log::Error("Cannot play " + file.string() + ": " + Mix_GetError());
    return false;
  }

  // The music stream plays, or waits for the resume to start.
  bool StreamBusy() const { return streamOwner_ != 0 && (Mix_PlayingMusic() || streamWaiting_); }

  // A long clip on the mixer's music stream, its file opened (and the last one's closed) when it
  // is another; 0 when the file cannot be streamed.
  Voice PlayStreamed(const AudioClip& clip, bool loop, float volume) {
    if (!music_ || musicFile_ != clip.file) {
      if (music_) Mix_FreeMusic(music_);
      music_ = Mix_LoadMUS(clip.file.string().c_str());
      musicFile_ = music_ ? clip.file : std::filesystem::path();
      if (!music_) {
        Log::Error("Cannot stream " + clip.file.string() + ": " + Mix_GetError());
        return 0;
      }
    }
    Mix_VolumeMusic(Level(volume));
    if (paused_) {
      streamWaiting_ = loop;
    } else if (!StartStream(loop)) {
      return 0;
    }
    streamOwner_ = (++serial_ << kChannelBits) | static_cast<Voice>(kStreamChannel);
    return streamOwner_;
  }

  bool StartStream(bool loop) {
    if (Mix_PlayMusic(music_, loop ? -1 : 1) == 0) return true;
    Log::Error("Cannot play " + musicFile_.string() + ": " + Mix_GetError());
    return false;
  }

  int Owned(Voice voice) const {
    if (voice == 0) return -1;
    auto channel = static_cast<std::size_t>(voice & ((Voice{1} << kChannelBits) - 1));
    return channel < owners_.size() && owners_[channel] == voice ? static_cast<int>(channel) : -1;
  }

  // Only this thread starts channels, so a channel found free stays free until it is used.
  int FreeChannel() {
    for (std::size_t c = 0; c < owners_.size(); ++c) {
      const int channel = static_cast<int>(c);
      if (!Mix_Playing(channel) && !waiting_.contains(channel)) return channel;
    }
    int channel = static_cast<int>(owners_.size());
    assert(channel * 2 < (1 << kChannelBits));
    owners_.resize(
        static_cast<std::size_t>(Mix_AllocateChannels(std::max(MIX_CHANNELS, channel * 2))), 0);
    return channel;
  }

  // Loaded on first use and kept; a file that cannot be loaded is said once.
  Mix_Chunk* Chunk(const AudioClip& clip) {
    auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
    if (added) {
      it->second = Mix_LoadWAV(clip.file.string().c_str());
      if (!it->second) {
        Log::Error("Cannot load sound " + clip.file.string() + ": " + Mix_GetError());
      }
    }
    return it->second;
  }

  std::map<std::filesystem::path, Mix_Chunk*> chunks_;
  std::vector<Voice> owners_;  // per channel: the voice it plays, or 0
  // Sounds started while paused, by the channel kept for them until the resume.
  struct Waiting {
    Mix_Chunk* chunk;
    bool loop;
    std::filesystem::path file;
  };
  std::map<int, Waiting> waiting_;
  // The music stream: its file, the voice it plays for (0: none), and whether it loops when it
  // waits for the resume to start.
  Mix_Music* music_ = nullptr;
  std::filesystem::path musicFile_;
  Voice streamOwner_ = 0;
  std::optional<bool> streamWaiting_;
  Voice serial_ = 0;
  bool paused_ = false;
};

}  // namespace

DeviceMixer OpenDeviceMixer() {
  [[maybe_unused]] bool wasOpen = deviceOpen.exchange(true);
  assert(!wasOpen && "one sound device at a time");
  DeviceMixer result;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    result.error = SDL_GetError();
  } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
    result.error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    result.mixer = std::make_unique<SdlMixer>();
    return result;
  }
  deviceOpen = false;
  return result;
}

}  // namespace lf
