/*
 * Plays effects and music by finding a type's clip in tables filled through Fields and handing it
 * to an audio source. A request from game code enters at PlaySound, finds its row in PlaySFXSound
 * and ends in PlaySFX, which picks the source. OnCreate has to run before FirstFrame, because the
 * claim it records decides whether this instance sets the mutes and starts the music.
 */
#include "game/audio/SoundManager.h"

#include "game/core/Constance.h"
#include "game/core/EnumFields.h"
#include "game/core/GameRun.h"
#include "platform/log/Log.h"
#include "platform/object/KeptInstance.h"
#include "platform/random/Random.h"

namespace linefall {

void SFXList::Fields(lf::FieldVisitor& v) {
  v("sFXType", sFXType);
  v("audioClip", audioClip);
}

void MusicList::Fields(lf::FieldVisitor& v) {
  v("musicType", musicType);
  v("audioClip", audioClip);
}

void SoundManager::Fields(lf::FieldVisitor& v) {
  v("sfxAudioObject", sfxAudioObject);
  v("sfxAudioSource", sfxAudioSource);
  v("music", music);
  v("sfxList", sfxList);
  v("musicList", musicList);
}

void SoundManager::OnCreate() { serving_ = lf::ClaimService(*this); }

void SoundManager::FirstFrame() {
  if (!serving_) return;
  if (music) music->Mute(!Constance::IsMusicOn());
  for (auto& source : sfxAudioSource) {
    if (source) source->Mute(!Constance::IsSoundOn());
  }
  PlayBGSound(static_cast<MusicType>(lf::Random::Range(0, kMusicTypeCount)));
}

void SoundManager::PlaySFXSound(SFXType sFXType) {
  // Pushed before the lookup, so a type with no row in the table is still recorded.
  GameRun::Of(world()).sounds.Push(std::string(ToString(sFXType)));
  for (const SFXList& row : sfxList) {
    if (row.sFXType == sFXType) {
      PlaySFX(row.audioClip, sFXType);
      return;
    }
  }
  lf::Log::Error("No sound in the effect table for " + std::string(ToString(sFXType)));
}

void SoundManager::PlaySFX(const lf::AudioClip* clip, SFXType) {
  for (auto& source : sfxAudioSource) {
    if (source && !source->IsPlaying()) {
      source->PlayOneShot(clip);
      return;
    }
  }
  if (!sfxAudioObject) return;
  auto& added = sfxAudioObject->AddComponent<lf::AudioSource>();
  // This source missed the earlier mute passes, so it takes the stored switch before its first
  // clip.
  added.Mute(!Constance::IsSoundOn());
  // Joins the pool for good: with three sources all playing, a fourth stays for later effects, and
  // SFXOnOff and StopSFX reach it too.
  sfxAudioSource.emplace_back(&added);
  added.PlayOneShot(clip);
}

void SoundManager::PlayBGSound(MusicType musicType) {
  for (const MusicList& row : musicList) {
    if (row.musicType == musicType) {
      PlayBG(row.audioClip);
      return;
    }
  }
  lf::Log::Error("No track in the music table for " + std::string(ToString(musicType)));
}

void SoundManager::PlayBG(const lf::AudioClip* audioClip) {
  if (!music) return;
  // A request for the track already playing must not restart it.
  if (music->clip == audioClip && music->IsPlaying()) return;
  music->clip = audioClip;
  music->Play();
}

void SoundManager::SFXOnOff() {
  // Stored first, since the loop reads the switch back: on becomes off, so each source gets
  // Mute(true).
  Constance::IsSoundOn(!Constance::IsSoundOn());
  for (auto& source : sfxAudioSource) {
    if (source) source->Mute(!Constance::IsSoundOn());
  }
}

void SoundManager::MusicOnOff() {
  Constance::IsMusicOn(!Constance::IsMusicOn());
  if (music) music->Mute(!Constance::IsMusicOn());
}

void SoundManager::StopSFX() {
  for (auto& source : sfxAudioSource) {
    if (source && source->IsPlaying()) source->Stop();
  }
}

void PlaySound(lf::World& world, SFXType type) {
  if (auto* sound = world.Service<SoundManager>()) sound->PlaySFXSound(type);
}

}  // namespace linefall
