#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace lf {
namespace {

// A frame step summed many times drifts by rounding; a playback of exactly N frames must not
// last N + 1 because of it.
constexpr double kRounding = 1e-9;

class SilentMixer final : public Mixer {
 public:
  Voice Play(const AudioClip& clip, bool loop, float) override {
    Voice voice = ++last_;
    playbacks_[voice] = {now_ + clip.length, loop};
    return voice;
  }

  bool Playing(Voice voice) const override {
    auto it = playbacks_.find(voice);
    return it != playbacks_.end() && Lasts(it->second);
  }

  void Volume(Voice, float) override {}
  void Stop(Voice voice) override { playbacks_.erase(voice); }
  void Pause(bool paused) override { paused_ = paused; }

  void Advance(double delta) override {
    if (paused_) return;
    now_ += delta;
    std::erase_if(playbacks_, [this](const auto& p) { return !Lasts(p.second); });
  }

 private:
  struct Playback {
    double end;  // game time
    bool loop;
  };

  bool Lasts(const Playback& p) const { return p.loop || now_ < p.end - kRounding; }

  std::unordered_map<Voice, Playback> playbacks_;
  double now_ = 0;
  Voice last_ = 0;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<Mixer> MakeSilentMixer() { return std::make_unique<SilentMixer>(); }

}  // namespace lf
