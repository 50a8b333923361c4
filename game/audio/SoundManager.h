// The game's only player of music and sound effects: one background track chosen at launch,
// effects on a pool of players that grows when all are busy, and the two stored switches applied
// by muting (a muted player keeps playing silently).
#pragma once

#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Recent.h"
#include "platform/object/Behaviour.h"

namespace linefall {

struct SFXList {
  SFXType sFXType = SFXType::BallHit;
  const lf::AudioClip* audioClip = nullptr;
  void Fields(lf::FieldVisitor& v);
};

struct MusicList {
  MusicType musicType = MusicType::Music_1;
  const lf::AudioClip* audioClip = nullptr;
  void Fields(lf::FieldVisitor& v);
};

class SoundManager final : public lf::Behaviour {
  LF_COMPONENT(SoundManager)

 public:
  static inline thread_local lf::Ref<SoundManager> Instance;
  // Effects asked for that the state dump shows; the older ones are let go.
  static constexpr std::size_t kKeptRequests = 5000;
  // The effects asked for in this run, by name, oldest first (for the state dump).
  static inline thread_local lf::Recent<std::string> requested{kKeptRequests};

  lf::Ref<lf::GameObject> sfxAudioObject;
  std::vector<lf::Ref<lf::AudioSource>> sfxAudioSource;
  lf::Ref<lf::AudioSource> music;
  std::vector<SFXList> sfxList;
  std::vector<MusicList> musicList;

  void PlaySFXSound(SFXType sFXType);
  void PlaySFX(const lf::AudioClip* clip, SFXType sFXType);
  void PlayBGSound(MusicType musicType);
  void PlayBG(const lf::AudioClip* audioClip);
  void SFXOnOff();
  void MusicOnOff();
  void StopSFX();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override;

  bool serving_ = false;
};

}  // namespace linefall
