// The SDL2_mixer path, on SDL's stand-in drivers: "dummy" plays in real time without hardware;
// a driver that does not exist, or a disk device that cannot be written, stands for a machine
// without sound.
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Sets environment variables for the life of a test and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const char* name, const std::string& value) { Set(name, value); }
  ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) Set(name, value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A silent 16-bit mono WAV of the given length.
AudioClip WriteClip(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 44100;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataSize = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataSize);
  out << std::string(dataSize, '\0');
  out.close();
  AudioClip clip;
  clip.file = file;
  EXPECT_TRUE(ReadWavLength(file, clip.length));
  return clip;
}

int NoDeviceLines() {
  int n = 0;
  for (const std::string& line : Log::Lines()) n += line.rfind("No sound device", 0) == 0;
  return n;
}

TEST(AudioNoDeviceTest, PlaysSilentlyWithOneLogLine) {
  struct Case {
    const char* name;
    const char* driver;
    const char* diskFile;
  };
  const Case cases[] = {
      {"no such driver", "no-such-driver", nullptr},
      {"the device does not open", "disk", "/nonexistent/folder/audio.raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", c.driver);
    if (c.diskFile) env.Set("SDL_DISKAUDIOFILE", c.diskFile);
    Log::Echo(false);
    Log::Clear();
    AudioClip clip;
    clip.length = 0.5;
    {
      Audio audio(false);
      World world;
      auto& source = world.CreateObject("Sound").AddComponent<AudioSource>();
      source.clip = &clip;
      source.Play();
      audio.WaitForDevice();
      for (int i = 0; i < 3; ++i) audio.Update(0.1);
      EXPECT_TRUE(audio.Silent());
      EXPECT_EQ(NoDeviceLines(), 1);
      EXPECT_TRUE(source.IsPlaying());
      audio.Update(0.3);
      EXPECT_FALSE(source.IsPlaying());
    }
    Log::Echo(true);
  }
}

// The device time is what the disk driver has written: it runs at several times real speed and
// never waits for this thread, so every check is on sound played, not on time passed.
class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDeviceTest() {
    audio.WaitForDevice();
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 1) {
      bytesPerSecond_ = rate * channels * SDL_AUDIO_BITSIZE(format) / 8;
    }
  }

  // Holds the mixer thread for the life of the object: nothing plays on, nothing ends.
  struct MixerHeld {
    MixerHeld() : device(OpenDevice()) { SDL_LockAudioDevice(device); }
    ~MixerHeld() { SDL_UnlockAudioDevice(device); }
    // The mixer's device: the one device open, SDL's first id after its legacy one.
    static SDL_AudioDeviceID OpenDevice() {
      SDL_AudioDeviceID id = 2;
      while (id < 64 && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) ++id;
      EXPECT_LT(id, 64u) << "no sound device open";
      return id;
    }
    SDL_AudioDeviceID device;
    MixerHeld(const MixerHeld&) = delete;
    MixerHeld& operator=(const MixerHeld&) = delete;
  };

  AudioSource& Make() { return world.CreateObject("Sound").AddComponent<AudioSource>(); }

  double DeviceSeconds() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(output_, error);
    return error || bytesPerSecond_ == 0 ? 0.0 : static_cast<double>(bytes) / bytesPerSecond_;
  }

  // The device time that went by until `done` held; nothing if the device stopped first.
  template <class F>
  std::optional<double> DeviceSecondsUntil(F done) {
    const double start = DeviceSeconds();
    double last = start;
    // The device only stalls if it broke: a second of real time without a byte is a failure.
    for (auto stalledSince = SteadyClock::now();
         SteadyClock::now() - stalledSince < std::chrono::seconds(1);) {
      if (done()) return DeviceSeconds() - start;
      if (const double now = DeviceSeconds(); now > last) {
        last = now;
        stalledSince = SteadyClock::now();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

  void PlayFor(double seconds) {
    const double end = DeviceSeconds() + seconds;
    EXPECT_TRUE(DeviceSecondsUntil([&] { return DeviceSeconds() >= end; }));
  }

  test::TempDir dir;
  std::filesystem::path output_ = dir.path() / "device.raw";
  // Before the audio: its worker reads the driver's settings.
  ScopedEnv env_{{"SDL_AUDIODRIVER", "disk"},
                 {"SDL_DISKAUDIOFILE", output_.string()},
                 {"SDL_DISKAUDIODELAY", "2"}};  // ms for each buffer of 23 ms
  AudioClip shortClip = WriteClip(dir.path() / "short.wav", 0.3);
  Audio audio{false};
  World world;
  int bytesPerSecond_ = 0;
};

// Up to two buffers of the device lie between a sound's end and the bytes on disk.
constexpr double kBufferSlack = 2 * 1024.0 / 44100;

TEST_F(AudioDeviceTest, PlaysForTheClipsLengthLoopsAndStops) {
  ASSERT_FALSE(audio.Silent());
  ASSERT_GT(bytesPerSecond_, 0);
  AudioSource& once = Make();
  AudioSource& looping = Make();
  {
    MixerHeld held;
    once.clip = &shortClip;
    once.Play();
    looping.clip = &shortClip;
    looping.loop = true;
    looping.Play();
    EXPECT_TRUE(once.IsPlaying());
  }

  auto ended = DeviceSecondsUntil([&] { return !once.IsPlaying(); });
  ASSERT_TRUE(ended);
  EXPECT_GE(*ended, 0.3 - kBufferSlack);
  PlayFor(0.5);
  EXPECT_TRUE(looping.IsPlaying());
  looping.Stop();
  EXPECT_FALSE(looping.IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, VolumeAndMuteGoToTheChannelWithoutStoppingIt) {
  MixerHeld held;
  AudioSource& s = Make();
  s.volume = 0.5f;
  s.PlayOneShot(&shortClip, 0.5f);
  ASSERT_EQ(Mix_Playing(0), 1);  // the first free channel
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
  s.Mute(true);
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_TRUE(s.IsPlaying());
  s.mute = false;
  s.volume = 1;
  audio.Update(0);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(AudioDeviceTest, MoreSoundsThanChannelsAllPlay) {
  MixerHeld held;
  const int count = Mix_AllocateChannels(-1) * 2 + 1;
  AudioSource& s = Make();
  for (int i = 0; i < count; ++i) s.PlayOneShot(&shortClip);
  EXPECT_EQ(Mix_Playing(-1), count);
  s.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, AppPauseHoldsPlaybackAndSoundsStartedDuringIt) {
  AudioSource& before = Make();
  AudioSource& during = Make();
  {
    // The sound starts and the app pauses within one frame.
    MixerHeld held;
    before.clip = &shortClip;
    before.Play();
    audio.Pause(true);
  }
  during.PlayOneShot(&shortClip);
  during.volume = 0.5f;
  audio.Update(0);
  PlayFor(1.0);
  EXPECT_TRUE(before.IsPlaying());
  EXPECT_TRUE(during.IsPlaying());
  // A sound started during the pause keeps a channel of its own.
  AudioSource& another = Make();
  another.PlayOneShot(&shortClip);
  EXPECT_EQ(Mix_Playing(-1), 1);

  audio.Pause(false);
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2) << "the volume set during the pause";
  // Both play their whole length after the resume.
  auto ended = DeviceSecondsUntil([&] { return !before.IsPlaying() && !during.IsPlaying(); });
  ASSERT_TRUE(ended);
  EXPECT_GE(*ended, 0.3 - kBufferSlack);
}

TEST_F(AudioDeviceTest, SoundsStoppedDuringThePauseNeverStart) {
  audio.Pause(true);
  AudioSource& s = Make();
  s.PlayOneShot(&shortClip);
  s.clip = &shortClip;
  s.loop = true;
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  audio.Pause(false);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A long track plays from its file on the mixer's music stream instead of being decoded whole;
// a second one while it plays takes a channel like any sound.
TEST_F(AudioDeviceTest, ALongTrackStreamsWithItsVolumePauseAndStop) {
  AudioClip track = WriteClip(dir.path() / "track.wav", AudioClip::kStreamedFrom + 0.5);
  ASSERT_TRUE(track.Streamed());
  ASSERT_FALSE(shortClip.Streamed());
  AudioSource& music = Make();
  music.clip = &track;
  music.loop = true;
  music.volume = 0.5f;
  music.Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0) << "decoded whole onto a channel";
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  music.Mute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_TRUE(music.IsPlaying());

  AudioSource& second = Make();
  second.PlayOneShot(&track);
  EXPECT_EQ(Mix_Playing(-1), 1);
  second.Stop();

  audio.Pause(true);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_TRUE(music.IsPlaying());
  audio.Pause(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  PlayFor(0.3);
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Started during a pause, it starts with the resume.
  audio.Pause(true);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  audio.Pause(false);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  music.Stop();
}

// Played once, a track ends after its length like any clip.
TEST_F(AudioDeviceTest, AStreamedTrackPlayedOnceEnds) {
  AudioClip track = WriteClip(dir.path() / "track.wav", AudioClip::kStreamedFrom);
  AudioSource& music = Make();
  music.clip = &track;
  music.Play();
  auto ended = DeviceSecondsUntil([&] { return !music.IsPlaying(); });
  ASSERT_TRUE(ended);
  EXPECT_GE(*ended, AudioClip::kStreamedFrom - 0.5);
}

TEST(AudioDeviceOpeningTest, LoopsMoveToTheDeviceWhenItOpensAndShortSoundsEndSilently) {
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  test::TempDir dir;
  AudioClip clip = WriteClip(dir.path() / "clip.wav", 0.3);
  Audio audio(false);
  World world;
  // Sound started before the device is known plays on the silent mixer.
  auto& music = world.CreateObject("Music").AddComponent<AudioSource>();
  music.clip = &clip;
  music.loop = true;
  music.Play();
  auto& effect = world.CreateObject("Effect").AddComponent<AudioSource>();
  effect.PlayOneShot(&clip);
  ASSERT_TRUE(audio.Silent());

  audio.WaitForDevice();
  ASSERT_FALSE(audio.Silent());
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(effect.IsPlaying());
  audio.Update(0.4);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(effect.IsPlaying());
  music.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace lf
