/*
 * Turns a source's settings into playbacks on the current Audio and keeps their voices, one for
 * the clip and one for each one-shot. Activation joins the source to Audio, and from then on
 * Refresh brings the volumes up to date and drops voices that have ended. Deactivation stops
 * everything before it leaves.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/object/Field.h"

namespace lf {

AudioSource::~AudioSource() {
  // Only a live source has voices, and the audio outlives every live object.
  if (voice_ != 0 || !oneShots_.empty()) Stop();
}

void AudioSource::Play() {
  if (!ActiveAndEnabled()) return;
  Audio& audio = Audio::Current();
  audio.Stop(voice_);
  voice_ = clip ? audio.Play(*clip, loop, Level(1)) : 0;
}

void AudioSource::Stop() {
  Audio& audio = Audio::Current();
  audio.Stop(voice_);
  voice_ = 0;
  for (const OneShot& s : oneShots_) audio.Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !ActiveAndEnabled()) return;
  // A voice of 0 means nothing started, so there is nothing to keep.
  if (Audio::Voice voice = Audio::Current().Play(*oneShot, false, Level(volumeScale))) {
    oneShots_.push_back({voice, volumeScale});
  }
}

bool AudioSource::IsPlaying() const {
  if (voice_ == 0 && oneShots_.empty()) return false;
  const Audio& audio = Audio::Current();
  return audio.Playing(voice_) ||
         std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&audio](const OneShot& s) { return audio.Playing(s.voice); });
}

void AudioSource::Mute(bool value) {
  mute = value;
  // Applied at once, without waiting for the next frame's refresh.
  Refresh();
}

void AudioSource::Refresh() {
  if (voice_ == 0 && oneShots_.empty()) return;
  Audio& audio = Audio::Current();
  if (audio.Playing(voice_)) {
    audio.Volume(voice_, Level(1));
  } else {
    voice_ = 0;
  }
  // Ended one-shots go first, so the loop below sets volumes only on those still playing.
  std::erase_if(oneShots_, [&audio](const OneShot& s) { return !audio.Playing(s.voice); });
  for (const OneShot& s : oneShots_) audio.Volume(s.voice, Level(s.scale));
}

// With volume 0.5 and scale 1.5 the level is 0.75; a negative scale counts as 0.
float AudioSource::Level(float scale) const {
  return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

void AudioSource::OnActivate() {
  Audio::Current().Join(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDeactivate() {
  Stop();
  Audio::Current().Leave(*this);
}

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("loop", loop);
  v("volume", volume, {0, 1});
  v("mute", mute);
  v("playOnAwake", playOnAwake);
  v.State("playing", IsPlaying());
}

}  // namespace lf
