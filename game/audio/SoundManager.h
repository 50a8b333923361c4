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

// The effect played by the world's sound manager; nothing without one.
void PlaySound(lf::World& world, SFXType type);

}  // namespace linefall
