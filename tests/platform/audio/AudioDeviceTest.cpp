// The SDL2_mixer path, on SDL's stand-in drivers: "dummy" plays in real time without hardware;
// a driver that does not exist, or a disk device that cannot be written, stands for a machine
// without sound.
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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

using Clock = std::chrono::steady_clock;

// Sets environment variables for the life of a test and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const char* name, const std::string& value) { Set(name, value); }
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

class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDeviceTest() { audio.WaitForDevice(); }

  AudioSource& Make() { return world.CreateObject("Sound").AddComponent<AudioSource>(); }

  // Real time until `done` holds, or nothing after a few seconds.
  template <class F>
  static std::optional<double> SecondsUntil(F done) {
    const auto start = Clock::now();
    // Generous: the suite runs many processes at once, each with its own audio thread.
    while (Clock::now() - start < std::chrono::seconds(10)) {
      if (done()) return std::chrono::duration<double>(Clock::now() - start).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  // Before the audio: its worker reads the driver name.
  ScopedEnv env_{"SDL_AUDIODRIVER", "dummy"};
  test::TempDir dir;
  AudioClip shortClip = WriteClip(dir.path() / "short.wav", 0.3);
  Audio audio{false};
  World world;
};

TEST_F(AudioDeviceTest, PlaysForTheClipsLengthLoopsAndStops) {
  ASSERT_FALSE(audio.Silent());
  AudioSource& once = Make();
  once.clip = &shortClip;
  once.Play();
  AudioSource& looping = Make();
  looping.clip = &shortClip;
  looping.loop = true;
  looping.Play();
  EXPECT_TRUE(once.IsPlaying());

  auto ended = SecondsUntil([&] { return !once.IsPlaying(); });
  ASSERT_TRUE(ended);
  EXPECT_GT(*ended, 0.2);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(looping.IsPlaying());
  looping.Stop();
  EXPECT_FALSE(looping.IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, VolumeAndMuteGoToTheChannelWithoutStoppingIt) {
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
  const int count = Mix_AllocateChannels(-1) * 2 + 1;
  AudioSource& s = Make();
  for (int i = 0; i < count; ++i) s.PlayOneShot(&shortClip);
  EXPECT_EQ(Mix_Playing(-1), count);
  s.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, AppPauseHoldsPlaybackAndSoundsStartedDuringIt) {
  // Long enough not to end on its own before the pause, however slow the machine is.
  AudioClip longClip = WriteClip(dir.path() / "long.wav", 2.0);
  AudioSource& before = Make();
  before.clip = &longClip;
  before.Play();
  audio.Pause(true);
  AudioSource& during = Make();
  during.PlayOneShot(&shortClip);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(before.IsPlaying());
  EXPECT_TRUE(during.IsPlaying());
  audio.Pause(false);
  EXPECT_TRUE(SecondsUntil([&] { return !before.IsPlaying() && !during.IsPlaying(); }));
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
