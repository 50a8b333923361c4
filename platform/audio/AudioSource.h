// A source of sound on an object: one clip of its own (played, looped, stopped) and any number of
// one-shots laid over it without changing that clip. Volume and mute apply to everything it plays;
// muting never stops anything, so a muted source still counts as playing. A source that is
// deactivated or destroyed stops what it plays.
#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/object/Component.h"

namespace lf {

class AudioClip;

class AudioSource final : public Component {
  LF_COMPONENT(AudioSource)

 public:
  const AudioClip* clip = nullptr;
  bool loop = false;  // read when the clip starts
  float volume = 1;   // 0..1
  bool mute = false;
  bool playOnAwake = false;  // plays the clip each time the source is activated

  AudioSource() = default;
  ~AudioSource() override;

  // The clip from its start (a source that is not active plays nothing).
  void Play();
  // The clip and the one-shots.
  void Stop();
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  // While the clip or any one-shot plays, muted or not.
  bool IsPlaying() const;
  bool Mute() const { return mute; }
  void Mute(bool value);

  void Fields(FieldVisitor& v) override;

 private:
  friend class Audio;

  void OnActivate() override;
  void OnDeactivate() override;
  // Applies volume and mute to what plays (field writes take effect here once a frame) and
  // forgets the one-shots that have ended.
  void Refresh();
  float Level(float scale) const;

  struct OneShot {
    Audio::Voice voice;
    float scale;
  };
  Audio::Voice voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace lf
