// Renders a parsed recipe: every note becomes a voice mixed into a dry bus and two send buses,
// then the echo, the reverb and the master chain (DC block, saturation, peak level, end fade).
// A loop is rendered circularly: voices that ring past the loop end wrap onto its start, and
// the effects run over the loop twice so the second pass starts with the first pass's tail.
// Everything random comes from the recipe's seed, so a recipe always renders the same samples.
#pragma once

#include "Recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace linefall::synth {

inline constexpr int kSampleRate = 44100;

struct Audio {
  int channels = 1;
  std::vector<float> samples;  // interleaved, full scale at ±1
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

namespace detail {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kMiddleC = 261.6255653005986;

// SplitMix64: tiny, and the same sequence on every platform and compiler.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Signed() { return 2.0 * Unit() - 1.0; }

 private:
  std::uint64_t state_;
};

inline std::uint64_t VoiceSeed(std::uint32_t seed, size_t track, size_t note) {
  return Random((static_cast<std::uint64_t>(seed) << 32) ^ (track << 20) ^ note).Next();
}

// An exponential fall from 1 that lands exactly on 0 after `seconds`, so no stage ends in a
// step. Stepped by multiplication rather than an exp() per sample; `stride` samples per step.
class Fall {
 public:
  explicit Fall(double seconds, int stride = 1)
      : ratio_(std::exp(-kCurve * stride / (seconds * kSampleRate))) {}
  double Next() {
    double value = std::max(0.0, (current_ - kFloor) * kNorm);
    current_ *= ratio_;
    return value;
  }

 private:
  static constexpr double kCurve = 5.0;
  static constexpr double kFloor = 0.006737946999085467;  // exp(-kCurve)
  static constexpr double kNorm = 1.0 / (1.0 - kFloor);
  double ratio_;
  double current_ = 1.0;
};

// sin(2 pi phase) for a phase in [0, 1), from a table: the error (3e-7) is far below 16 bits.
inline double SineCycle(double phase) {
  constexpr size_t kSize = 4096;
  static const std::array<double, kSize + 1> table = [] {
    std::array<double, kSize + 1> t{};
    for (size_t i = 0; i <= kSize; ++i)
      t[i] = std::sin(2.0 * kPi * static_cast<double>(i) / static_cast<double>(kSize));
    return t;
  }();
  double x = phase * kSize;
  size_t i = static_cast<size_t>(x);
  double fraction = x - static_cast<double>(i);
  i &= kSize - 1;  // a phase rounded up to exactly 1 reads as 0
  return table[i] + fraction * (table[i + 1] - table[i]);
}

// The fractional part, also for negative phases; cheaper than std::floor on baseline x86-64.
inline double Wrap(double phase) {
  double fraction = phase - static_cast<double>(static_cast<long long>(phase));
  return fraction < 0.0 ? fraction + 1.0 : fraction;
}

// Equal-power pan, scaled so the centre passes at unity.
inline void PanGains(double pan, double& left, double& right) {
  double angle = (pan + 1.0) * kPi / 4.0;
  left = std::cos(angle) * std::sqrt(2.0);
  right = std::sin(angle) * std::sqrt(2.0);
}

// Smooths the step of a saw or square edge over one sample either side (PolyBLEP).
inline double Blep(double phase, double step) {
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The amp envelope, one sample at a time from the note start.
class AmpEnvelope {
 public:
  AmpEnvelope(const Envelope& e, double gate)
      : sustain_(e.sustain),
        attackFrames_(e.attack * kSampleRate),
        gateFrames_(gate * kSampleRate),
        hasDecay_(e.decay > 0.0),
        decay_(hasDecay_ ? e.decay : 1.0),
        release_(e.release) {}

  double Next(long n) {
    double level = 1.0;
    if (static_cast<double>(n) < attackFrames_) {
      level = static_cast<double>(n) / attackFrames_;
    } else if (hasDecay_) {
      level = sustain_ + (1.0 - sustain_) * decay_.Next();
    }
    // Release scales whatever stage the note is in, so an early release never jumps up.
    if (static_cast<double>(n) >= gateFrames_) level *= release_.Next();
    return level;
  }

 private:
  double sustain_, attackFrames_, gateFrames_;
  bool hasDecay_;
  Fall decay_, release_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff moves every block.
class Svf {
 public:
  void Tune(double cutoff, double q) {
    double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * kSampleRate) / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  double Tick(double x, FilterMode mode) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
      case FilterMode::kLowpass:
        return v2;
      case FilterMode::kHighpass:
        return x - k_ * v1 - v2;
      case FilterMode::kBandpass:
        return k_ * v1;
      case FilterMode::kOff:
        break;
    }
    return x;
  }

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// A filter of 12 or 24 dB per octave for one channel.
class VoiceFilter {
 public:
  void Tune(double cutoff, double q) {
    first_.Tune(cutoff, q);
    second_.Tune(cutoff, q);
  }
  double Tick(double x, const Filter& f) {
    x = first_.Tick(x, f.mode);
    return f.slope == 24 ? second_.Tick(x, f.mode) : x;
  }

 private:
  Svf first_, second_;
};

struct Partial {
  const Oscillator* osc = nullptr;
  double frequency = 0.0;
  double level = 0.0;
  double left = 1.0, right = 1.0;
  double phase = 0.0, modPhase = 0.0;
  Random noise{0};
  Fall decay{1.0}, fmDecay{1.0};
};

// Pitch bend, filter cutoff and vibrato move once per block of this many samples: 0.36 ms
// steps, smooth to the ear, and the inner loops run over one waveform at a time.
inline constexpr int kBlock = 16;

inline void Advance(double& phase, double step) {
  phase += step;
  if (phase >= 1.0) phase -= 1.0;
}

// Adds `count` samples of the partial at a fixed step (cycles per sample) into out.
inline void RenderPartial(Partial& p, double step, int count, double* out) {
  const Oscillator& o = *p.osc;
  double s[kBlock];
  switch (o.wave) {
    case Wave::kSine:
      for (int i = 0; i < count; ++i) {
        double phase = p.phase;
        if (o.fmIndex > 0.0) {
          double index = o.fmDecay > 0.0 ? o.fmIndex * p.fmDecay.Next() : o.fmIndex;
          phase = Wrap(phase + index / (2.0 * kPi) * SineCycle(p.modPhase));
          p.modPhase = Wrap(p.modPhase + step * o.fmRatio);
        }
        s[i] = SineCycle(phase);
        Advance(p.phase, step);
      }
      break;
    case Wave::kTriangle:
      for (int i = 0; i < count; ++i) {
        s[i] = 1.0 - 4.0 * std::abs(Wrap(p.phase + 0.25) - 0.5);
        Advance(p.phase, step);
      }
      break;
    case Wave::kSaw:
      for (int i = 0; i < count; ++i) {
        s[i] = 2.0 * p.phase - 1.0 - Blep(p.phase, step);
        Advance(p.phase, step);
      }
      break;
    case Wave::kSquare:
      for (int i = 0; i < count; ++i) {
        double fallen = Wrap(p.phase - o.pulseWidth + 1.0);
        s[i] = (p.phase < o.pulseWidth ? 1.0 : -1.0) + Blep(p.phase, step) - Blep(fallen, step);
        Advance(p.phase, step);
      }
      break;
    case Wave::kNoise:
      for (int i = 0; i < count; ++i) s[i] = p.noise.Signed();
      break;
  }
  if (o.decay > 0.0) {
    for (int i = 0; i < count; ++i) out[i] += s[i] * p.level * p.decay.Next();
  } else {
    for (int i = 0; i < count; ++i) out[i] += s[i] * p.level;
  }
}

inline std::vector<Partial> Partials(const Instrument& inst, double frequency, Random& random) {
  std::vector<Partial> partials;
  for (const Oscillator& o : inst.oscillators) {
    double base = o.hz > 0.0 ? o.hz : frequency * o.ratio;
    for (int v = 0; v < o.voices; ++v) {
      // Unison copies spread evenly across the detune and the stereo width; their phases are
      // scattered so they never start in step (which would sound like one loud voice).
      double position = o.voices > 1 ? static_cast<double>(v) / (o.voices - 1) - 0.5 : 0.0;
      Partial p;
      p.osc = &o;
      p.frequency = base * std::pow(2.0, (o.detune + o.spread * position) / 1200.0);
      p.level = o.level / std::sqrt(static_cast<double>(o.voices));
      PanGains(2.0 * position * o.width, p.left, p.right);
      p.phase = o.voices > 1 ? random.Unit() : 0.0;
      p.noise = Random(random.Next());
      if (o.decay > 0.0) p.decay = Fall(o.decay);
      if (o.fmDecay > 0.0) p.fmDecay = Fall(o.fmDecay);
      partials.push_back(p);
    }
  }
  return partials;
}

inline double VoiceSeconds(const Envelope& e, double gate) {
  double end = gate + e.release;
  return e.sustain == 0.0 && e.decay > 0.0 ? std::min(end, e.attack + e.decay) : end;
}

// Renders one note from its start into left and right, which are resized to its length.
inline void RenderVoice(const Instrument& inst, double frequency, double velocity, double gate,
                        Random& random, std::vector<double>& left, std::vector<double>& right) {
  std::vector<Partial> partials = Partials(inst, frequency, random);
  // Unison copies spread across the stereo field need a partial mix per side.
  bool stereo = std::any_of(partials.begin(), partials.end(),
                            [](const Partial& p) { return p.left != p.right; });
  const Filter& filter = inst.filter;
  double cutoff = filter.cutoff * std::pow(frequency / kMiddleC, filter.keyTrack);
  Fall filterEnv(filter.envDecay, kBlock);
  Fall sweep(inst.pitch.time > 0.0 ? inst.pitch.time : 1.0, kBlock);
  VoiceFilter filterL, filterR;
  AmpEnvelope amp(inst.amp, gate);
  const long frames = static_cast<long>(std::ceil(VoiceSeconds(inst.amp, gate) * kSampleRate));
  left.assign(frames, 0.0);
  right.assign(frames, 0.0);
  for (long first = 0; first < frames; first += kBlock) {
    const int count = static_cast<int>(std::min<long>(kBlock, frames - first));
    double t = static_cast<double>(first) / kSampleRate;
    double cents = 0.0;
    if (inst.pitch.semitones != 0.0) cents += 100.0 * inst.pitch.semitones * sweep.Next();
    if (inst.vibrato.depth > 0.0) {
      double fadeIn = inst.vibrato.delay > 0.0 ? std::min(1.0, t / inst.vibrato.delay) : 1.0;
      cents += inst.vibrato.depth * fadeIn * SineCycle(Wrap(inst.vibrato.rate * t));
    }
    double bend = cents != 0.0 ? std::exp2(cents / 1200.0) : 1.0;
    if (filter.mode != FilterMode::kOff) {
      double hz = cutoff + filter.envAmount * filterEnv.Next();
      filterL.Tune(hz, filter.q);
      filterR.Tune(hz, filter.q);
    }
    double l[kBlock] = {}, r[kBlock] = {};
    for (Partial& p : partials) {
      double step = p.frequency * bend / kSampleRate;
      // Partials above Nyquist would fold back as inharmonic whistles; they are left out.
      if (step >= 0.5) continue;
      if (!stereo) {
        RenderPartial(p, step, count, l);
        continue;
      }
      double mono[kBlock] = {};
      RenderPartial(p, step, count, mono);
      for (int i = 0; i < count; ++i) {
        l[i] += mono[i] * p.left;
        r[i] += mono[i] * p.right;
      }
    }
    for (int i = 0; i < count; ++i) {
      double sl = l[i], sr = stereo ? r[i] : l[i];
      if (filter.mode != FilterMode::kOff) {
        sl = filterL.Tick(sl, filter);
        sr = stereo ? filterR.Tick(sr, filter) : sl;
      }
      double gain = amp.Next(first + i) * velocity;
      left[first + i] = sl * gain;
      right[first + i] = sr * gain;
    }
  }
}

// Stereo ping-pong echo: repeats alternate sides and darken as they fade.
class PingPong {
 public:
  PingPong(const synth::Echo& echo, double secondsPerBeat)
      : feedback_(echo.feedback),
        damp_(1.0 - std::exp(-2.0 * kPi * echo.damp / kSampleRate)),
        left_(std::max<long>(1, std::lround(echo.beats * secondsPerBeat * kSampleRate))),
        right_(left_.size()) {}

  void Tick(double in, double& outL, double& outR) {
    outL = left_[pos_];
    outR = right_[pos_];
    lowL_ += damp_ * (outL - lowL_);
    lowR_ += damp_ * (outR - lowR_);
    left_[pos_] = in + feedback_ * lowR_;
    right_[pos_] = feedback_ * lowL_;
    if (++pos_ == left_.size()) pos_ = 0;
  }

 private:
  double feedback_, damp_;
  std::vector<double> left_, right_;
  size_t pos_ = 0;
  double lowL_ = 0.0, lowR_ = 0.0;
};

class DelayLine {
 public:
  explicit DelayLine(size_t length) : buffer_(std::max<size_t>(1, length)) {}
  double Read() const { return buffer_[pos_]; }
  void Write(double x) {
    buffer_[pos_] = x;
    if (++pos_ == buffer_.size()) pos_ = 0;
  }
  size_t Length() const { return buffer_.size(); }

 private:
  std::vector<double> buffer_;
  size_t pos_ = 0;
};

// Eight-line feedback delay network with damped lines and a Householder mix, after a predelay
// and four allpass diffusers that smear the attack into a dense tail.
class Room {
 public:
  explicit Room(const synth::Reverb& reverb)
      : predelay_(static_cast<size_t>(std::lround(reverb.predelay * kSampleRate))),
        damp_(1.0 - std::exp(-2.0 * kPi * reverb.damp / kSampleRate)) {
    static constexpr std::array<size_t, kLines> kLengths = {1153, 1327, 1493, 1621,
                                                            1789, 1931, 2111, 2267};
    static constexpr std::array<size_t, 4> kDiffusers = {225, 341, 441, 556};
    for (size_t i = 0; i < kLines; ++i) {
      lines_.emplace_back(kLengths[i]);
      // Each line loses 60 dB over the reverb time, scaled to its own length.
      gains_[i] =
          std::pow(10.0, -3.0 * static_cast<double>(kLengths[i]) / (reverb.time * kSampleRate));
    }
    for (size_t length : kDiffusers) diffusers_.emplace_back(length);
  }

  void Tick(double in, double& outL, double& outR) {
    // The input is darkened like the tail, so the first reflections carry no extra sizzle.
    input_ += damp_ * (in - input_);
    double x = predelay_.Length() > 1 ? predelay_.Read() : input_;
    predelay_.Write(input_);
    for (DelayLine& d : diffusers_) {
      constexpr double kDiffusion = 0.6;
      double delayed = d.Read();
      double w = x + kDiffusion * delayed;
      d.Write(w);
      x = delayed - kDiffusion * w;
    }
    std::array<double, kLines> out{};
    double sum = 0.0;
    for (size_t i = 0; i < kLines; ++i) {
      out[i] = lines_[i].Read();
      low_[i] += damp_ * (out[i] - low_[i]);
      sum += low_[i] * gains_[i];
    }
    for (size_t i = 0; i < kLines; ++i) {
      lines_[i].Write(low_[i] * gains_[i] - (2.0 / kLines) * sum + x);
    }
    // Two different sign patterns over the lines give decorrelated left and right tails.
    constexpr double kScale = 0.25;
    outL = kScale * (out[0] - out[1] + out[2] - out[3] + out[4] - out[5] + out[6] - out[7]);
    outR = kScale * (out[0] + out[1] - out[2] - out[3] + out[4] + out[5] - out[6] - out[7]);
  }

 private:
  static constexpr size_t kLines = 8;
  DelayLine predelay_;
  double damp_;
  std::vector<DelayLine> lines_, diffusers_;
  std::array<double, kLines> gains_{}, low_{};
  double input_ = 0.0;
};

struct Buses {
  explicit Buses(size_t frames) : left(frames), right(frames), reverb(frames), echo(frames) {}
  std::vector<double> left, right, reverb, echo;
};

inline void RenderTracks(const Recipe& recipe, double secondsPerBeat, Buses& buses) {
  const long frames = static_cast<long>(buses.left.size());
  std::vector<double> voiceL, voiceR;
  for (size_t t = 0; t < recipe.tracks.size(); ++t) {
    const Track& track = recipe.tracks[t];
    double panL = 1.0, panR = 1.0;
    PanGains(track.pan, panL, panR);
    panL *= track.gain;
    panR *= track.gain;
    for (size_t n = 0; n < track.notes.size(); ++n) {
      const Note& note = track.notes[n];
      Random random(VoiceSeed(recipe.seed, t, n));
      double start = note.beat * secondsPerBeat + note.chordIndex * track.strum +
                     track.humanize * random.Signed();
      double velocity = note.velocity * (1.0 + track.vary * random.Signed());
      if (!recipe.Looping()) start = std::max(0.0, start);
      RenderVoice(recipe.instruments[track.instrument], note.frequency, velocity,
                  note.beats * secondsPerBeat * track.gate, random, voiceL, voiceR);
      long frame = std::lround(start * kSampleRate);
      if (recipe.Looping()) frame = ((frame % frames) + frames) % frames;
      for (size_t i = 0; i < voiceL.size(); ++i, ++frame) {
        if (frame == frames) {
          if (!recipe.Looping()) break;
          frame = 0;
        }
        double l = voiceL[i] * panL;
        double r = voiceR[i] * panR;
        buses.left[frame] += l;
        buses.right[frame] += r;
        double mono = 0.5 * (l + r);
        buses.reverb[frame] += mono * track.reverbSend;
        buses.echo[frame] += mono * track.echoSend;
      }
    }
  }
}

// Runs a stateful effect over the buffer; a loop takes two passes and keeps the second, whose
// state at the start is the first pass's end, so the tail crosses the seam.
template <typename Step>
void Circular(bool looping, size_t frames, Step&& step) {
  for (int pass = looping ? 0 : 1; pass < 2; ++pass) {
    for (size_t i = 0; i < frames; ++i) step(i, pass == 1);
  }
}

inline void ApplyEffects(const Recipe& recipe, double secondsPerBeat, Buses& buses) {
  const size_t frames = buses.left.size();
  std::vector<double> wetL(frames), wetR(frames);
  if (recipe.echo.beats > 0.0) {
    PingPong echo(recipe.echo, secondsPerBeat);
    Circular(recipe.Looping(), frames, [&](size_t i, bool keep) {
      double l = 0.0, r = 0.0;
      echo.Tick(buses.echo[i], l, r);
      if (keep) {
        wetL[i] += l * recipe.echo.level;
        wetR[i] += r * recipe.echo.level;
      }
    });
  }
  if (recipe.reverb.time > 0.0) {
    Room room(recipe.reverb);
    Circular(recipe.Looping(), frames, [&](size_t i, bool keep) {
      double l = 0.0, r = 0.0;
      room.Tick(buses.reverb[i], l, r);
      if (keep) {
        wetL[i] += l * recipe.reverb.level;
        wetR[i] += r * recipe.reverb.level;
      }
    });
  }
  for (size_t i = 0; i < frames; ++i) {
    buses.left[i] += wetL[i];
    buses.right[i] += wetR[i];
  }
}

inline double Peak(const std::vector<double>& samples) {
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

inline void Scale(std::vector<double>& samples, double gain) {
  for (double& s : samples) s *= gain;
}

inline void Master(const Recipe& recipe, std::vector<double>& samples, int channels) {
  const size_t frames = samples.size() / channels;
  // One-pole DC blocker per channel.
  double pole = std::exp(-2.0 * kPi * recipe.highpass / kSampleRate);
  for (int c = 0; c < channels; ++c) {
    double lastIn = 0.0, lastOut = 0.0;
    Circular(recipe.Looping(), frames, [&](size_t i, bool keep) {
      double x = samples[i * channels + c];
      double y = x - lastIn + pole * lastOut;
      lastIn = x;
      lastOut = y;
      if (keep) samples[i * channels + c] = y;
    });
  }
  double peak = Peak(samples);
  if (peak == 0.0) return;
  Scale(samples, 1.0 / peak);
  if (recipe.drive > 0.0) {
    // tanh rounds off the loudest peaks; normalised so full scale maps onto full scale.
    double norm = 1.0 / std::tanh(recipe.drive);
    for (double& s : samples) s = std::tanh(recipe.drive * s) * norm;
  }
  Scale(samples, DecibelsToGain(recipe.peakDb) / Peak(samples));
  if (recipe.Looping()) return;
  // A raised-cosine fade that reaches zero on the last frame, for a clean end.
  size_t fade = std::min(frames, static_cast<size_t>(std::lround(recipe.fade * kSampleRate)));
  for (size_t i = 0; i < fade; ++i) {
    size_t frame = frames - fade + i;
    double gain =
        fade > 1
            ? 0.5 * (1.0 + std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade - 1)))
            : 0.0;
    for (int c = 0; c < channels; ++c) samples[frame * channels + c] *= gain;
  }
}

}  // namespace detail

inline Audio Render(const Recipe& recipe) {
  using namespace detail;
  size_t frames = 0;
  double secondsPerBeat = 60.0 / recipe.tempo;
  if (recipe.Looping()) {
    // The loop is a whole number of frames; the beat is stretched by a fraction of a sample so
    // that every bar line, and the seam, falls on the grid.
    frames = static_cast<size_t>(std::llround(recipe.LoopBeats() * secondsPerBeat * kSampleRate));
    secondsPerBeat = static_cast<double>(frames) / (recipe.LoopBeats() * kSampleRate);
  } else {
    frames = static_cast<size_t>(std::llround(recipe.length * kSampleRate));
  }
  Buses buses(frames);
  RenderTracks(recipe, secondsPerBeat, buses);
  ApplyEffects(recipe, secondsPerBeat, buses);
  std::vector<double> mixed(frames * recipe.channels);
  for (size_t i = 0; i < frames; ++i) {
    if (recipe.channels == 1) {
      mixed[i] = 0.5 * (buses.left[i] + buses.right[i]);
    } else {
      mixed[2 * i] = buses.left[i];
      mixed[2 * i + 1] = buses.right[i];
    }
  }
  Master(recipe, mixed, recipe.channels);
  Audio audio;
  audio.channels = recipe.channels;
  audio.samples.assign(mixed.begin(), mixed.end());
  return audio;
}

}  // namespace linefall::synth
