// The sound recipe language (tools/synth/README.md is the reference): a line-based text that
// names instruments and tracks of notes, plus the master chain. Header-only so the tests can
// parse fixtures without linking the tool.
//
//   output mono length=0.15        one-shot clip of a fixed length in seconds
//   output stereo                  with `loop bars=16`: a seamless loop on the bar grid
//   tempo 100 meter=4              beats per minute; without it one beat is one second
//   instrument NAME                followed by osc / amp / filter / pitch / vibrato lines
//   track NAME INSTRUMENT gain=-6  followed by notes: C5/0.5 E5 G5@0.8 C4+E4+G4/4 r/1 x | [ ... ]x4
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace linefall::synth {

class RecipeError : public std::runtime_error {
 public:
  RecipeError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise };

struct Oscillator {
  Wave wave = Wave::kSine;
  double level = 1.0;
  double ratio = 1.0;       // multiple of the note's frequency
  double hz = 0.0;          // a fixed frequency that ignores the note, when above zero
  double detune = 0.0;      // cents
  int voices = 1;           // unison copies
  double spread = 0.0;      // cents between the outermost unison copies
  double width = 0.0;       // stereo spread of the unison copies, 0 (centre) to 1 (hard sides)
  double decay = 0.0;       // seconds to silence, on top of the amp envelope; 0 keeps it up
  double pulseWidth = 0.5;  // square wave duty cycle
  double fmRatio = 0.0;     // a sine modulator at this multiple of the oscillator's frequency
  double fmIndex = 0.0;     // peak phase deviation in radians
  double fmDecay = 0.0;     // seconds for the index to fall to zero; 0 keeps it constant
};

// Decay and release are the seconds each stage takes to arrive exactly at its target.
struct Envelope {
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.05;
};

enum class FilterMode { kOff, kLowpass, kHighpass, kBandpass };

struct Filter {
  FilterMode mode = FilterMode::kOff;
  double cutoff = 20000.0;  // Hz at middle C; `track` scales it with the note
  double q = 0.707;
  double envAmount = 0.0;  // Hz added at the note start, falling to zero over envDecay seconds
  double envDecay = 0.2;
  double keyTrack = 0.0;  // 0 keeps the cutoff fixed, 1 follows the note's frequency
  int slope = 12;         // dB per octave: 12 or 24
};

// The pitch starts `semitones` away from the note and glides onto it over `time` seconds.
struct PitchSweep {
  double semitones = 0.0;
  double time = 0.0;
};

struct Vibrato {
  double rate = 5.0;   // Hz
  double depth = 0.0;  // cents
  double delay = 0.0;  // seconds of fade-in from the note start
};

struct Instrument {
  std::string name;
  std::vector<Oscillator> oscillators;
  Envelope amp;
  Filter filter;
  PitchSweep pitch;
  Vibrato vibrato;
};

struct Note {
  double beat = 0.0;   // from the start of the clip
  double beats = 1.0;  // length; the gate is this times the track's gate
  double frequency = 0.0;
  double velocity = 1.0;
  int chordIndex = 0;  // position within a chord, for strumming
  int line = 0;
};

struct Track {
  std::string name;
  int instrument = 0;
  double gain = 1.0;  // linear, from dB in the recipe
  double pan = 0.0;   // -1 left to 1 right
  double gate = 1.0;
  double reverbSend = 0.0;
  double echoSend = 0.0;
  double strum = 0.0;     // seconds between the notes of a chord
  double humanize = 0.0;  // seconds of random timing offset either way
  double vary = 0.0;      // random velocity change either way, as a fraction
  std::vector<Note> notes;
};

struct Reverb {
  double time = 0.0;  // seconds to fall 60 dB; 0 turns the reverb off
  double damp = 6000.0;
  double predelay = 0.01;
  double level = 1.0;
};

struct Echo {
  double beats = 0.0;  // 0 turns the echo off
  double feedback = 0.3;
  double damp = 4000.0;
  double level = 1.0;
};

struct Recipe {
  int channels = 1;
  double length = 0.0;  // seconds, for one-shot clips
  int loopBars = 0;     // above zero for loops, whose length comes from the tempo
  double tempo = 60.0;
  int meter = 4;
  std::uint32_t seed = 1;
  double peakDb = -3.0;
  double drive = 0.0;  // master saturation; 0 is clean
  double fade = 0.005;
  double highpass = 20.0;
  Reverb reverb;
  Echo echo;
  std::vector<Instrument> instruments;
  std::vector<Track> tracks;

  bool Looping() const { return loopBars > 0; }
  double LoopBeats() const { return static_cast<double>(loopBars) * meter; }
};

namespace detail {

struct Token {
  std::string text;
  int line = 0;
};

inline std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

inline bool ToNumber(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The shortest text that reads back as the same number, for messages: 2, 0.75, 1e-05.
inline std::string Format(double value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The key=value settings after a directive; every key must be read, so a misspelt one is an
// error rather than a silently ignored tweak.
class Settings {
 public:
  Settings(int line, std::string directive, const std::vector<std::string>& words, size_t first)
      : line_(line), directive_(std::move(directive)) {
    for (size_t i = first; i < words.size(); ++i) {
      size_t eq = words[i].find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size()) {
        throw RecipeError(line_,
                          "expected key=value after '" + directive_ + "', got '" + words[i] + "'");
      }
      std::string key = words[i].substr(0, eq);
      if (!values_.emplace(key, words[i].substr(eq + 1)).second) {
        throw RecipeError(line_, "'" + key + "' is given twice");
      }
    }
  }

  double Number(const std::string& key, double fallback, double min, double max) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    std::string text = it->second;
    values_.erase(it);
    double value = 0.0;
    if (!ToNumber(text, value)) {
      throw RecipeError(line_, "'" + key + "' needs a number, got '" + text + "'");
    }
    return InRange(key, value, min, max);
  }

  // A level in decibels, written with or without the "dB" suffix.
  double Decibels(const std::string& key, double fallback, double min, double max) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    std::string text = it->second;
    values_.erase(it);
    std::string_view number = text;
    if (number.size() > 2 && number.substr(number.size() - 2) == "dB") {
      number.remove_suffix(2);
    }
    double value = 0.0;
    if (!ToNumber(number, value)) {
      throw RecipeError(line_, "'" + key + "' needs a level in dB, got '" + text + "'");
    }
    return InRange(key, value, min, max);
  }

  int Integer(const std::string& key, int fallback, int min, int max) {
    double value = Number(key, fallback, min, max);
    if (value != std::floor(value)) {
      throw RecipeError(line_, "'" + key + "' needs a whole number");
    }
    return static_cast<int>(value);
  }

  void Finish() const {
    if (!values_.empty()) {
      throw RecipeError(
          line_, "unknown setting '" + values_.begin()->first + "' for '" + directive_ + "'");
    }
  }

 private:
  double InRange(const std::string& key, double value, double min, double max) const {
    if (value < min || value > max) {
      throw RecipeError(line_, "'" + key + "' must be between " + Format(min) + " and " +
                                   Format(max) + ", got " + Format(value));
    }
    return value;
  }

  int line_;
  std::string directive_;
  std::map<std::string, std::string> values_;
};

inline double DecibelsToGain(double db) { return std::pow(10.0, db / 20.0); }

// "C4" is middle C (261.63 Hz), "A4" is 440 Hz; '#' sharpens and 'b' flattens.
inline bool NoteFrequency(std::string_view name, double& frequency) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kSemitones[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// A comment runs from a '#' at the start of a line or after a space; a '#' inside a word is a
// sharp, as in F#4.
inline std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Brackets repeat what they enclose: "[ C4 E4 ]x3". Expanded before the notes are read, so
// bar checks inside a repeat are checked on every pass.
inline std::vector<Token> ExpandRepeats(const std::vector<Token>& tokens, size_t& i,
                                        const Token* open) {
  std::vector<Token> out;
  while (i < tokens.size()) {
    const Token& token = tokens[i++];
    if (token.text == "[") {
      std::vector<Token> inner = ExpandRepeats(tokens, i, &token);
      out.insert(out.end(), inner.begin(), inner.end());
    } else if (token.text[0] == ']') {
      if (!open) throw RecipeError(token.line, "']' without a matching '['");
      double count = 1.0;
      std::string_view rest = std::string_view(token.text).substr(1);
      if (!rest.empty() && (rest[0] != 'x' || !ToNumber(rest.substr(1), count) || count < 1 ||
                            count > 1000 || count != std::floor(count))) {
        throw RecipeError(token.line, "a repeat is written ']xN' with N from 1 to 1000, got '" +
                                          token.text + "'");
      }
      std::vector<Token> repeated;
      for (int n = 0; n < static_cast<int>(count); ++n) {
        repeated.insert(repeated.end(), out.begin(), out.end());
      }
      return repeated;
    } else {
      out.push_back(token);
    }
  }
  if (open) throw RecipeError(open->line, "'[' is never closed");
  return out;
}

class Parser {
 public:
  Recipe Parse(std::string_view text) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      ++lineNumber;
      line = StripComment(line);
      std::vector<std::string> words = SplitWords(line);
      if (!words.empty()) Line(lineNumber, words);
      start = end + 1;
    }
    CloseTrack();
    Validate(lineNumber);
    return std::move(recipe_);
  }

 private:
  enum class Block { kNone, kInstrument, kTrack };

  void Line(int line, const std::vector<std::string>& words) {
    const std::string& word = words[0];
    if (word == "output") return Output(line, words);
    if (word == "loop") return Loop(line, words);
    if (word == "tempo") return Tempo(line, words);
    if (word == "seed") return Seed(line, words);
    if (word == "master") return Master(line, words);
    if (word == "reverb") return ReverbLine(line, words);
    if (word == "echo") return EchoLine(line, words);
    if (word == "instrument") return InstrumentLine(line, words);
    if (word == "track") return TrackLine(line, words);
    if (block_ == Block::kInstrument) return InstrumentPart(line, words);
    if (block_ == Block::kTrack) {
      for (const std::string& w : words) trackTokens_.push_back({w, line});
      return;
    }
    throw RecipeError(line, "unknown directive '" + word + "'");
  }

  // Any top-level directive ends the instrument or track being written.
  void EndBlock() {
    CloseTrack();
    block_ = Block::kNone;
  }

  void Output(int line, const std::vector<std::string>& words) {
    EndBlock();
    if (words.size() < 2 || (words[1] != "mono" && words[1] != "stereo")) {
      throw RecipeError(line, "'output' starts with mono or stereo");
    }
    recipe_.channels = words[1] == "mono" ? 1 : 2;
    Settings s(line, "output", words, 2);
    recipe_.length = s.Number("length", 0.0, 0.001, 600.0);
    s.Finish();
    outputLine_ = line;
  }

  void Loop(int line, const std::vector<std::string>& words) {
    EndBlock();
    Settings s(line, "loop", words, 1);
    recipe_.loopBars = s.Integer("bars", 0, 1, 1000);
    s.Finish();
    if (recipe_.loopBars == 0) throw RecipeError(line, "'loop' needs bars=N");
  }

  void Tempo(int line, const std::vector<std::string>& words) {
    EndBlock();
    // Bar checks are made as each track is read, so they need the meter first.
    if (!recipe_.tracks.empty()) throw RecipeError(line, "'tempo' must come before the tracks");
    if (words.size() < 2 || !ToNumber(words[1], recipe_.tempo) || recipe_.tempo < 10 ||
        recipe_.tempo > 600) {
      throw RecipeError(line, "'tempo' needs beats per minute from 10 to 600");
    }
    Settings s(line, "tempo", words, 2);
    recipe_.meter = s.Integer("meter", 4, 1, 32);
    s.Finish();
  }

  void Seed(int line, const std::vector<std::string>& words) {
    EndBlock();
    double seed = 0.0;
    if (words.size() != 2 || !ToNumber(words[1], seed) || seed < 0 || seed > 4294967295.0 ||
        seed != std::floor(seed)) {
      throw RecipeError(line, "'seed' needs one whole number");
    }
    recipe_.seed = static_cast<std::uint32_t>(seed);
  }

  void Master(int line, const std::vector<std::string>& words) {
    EndBlock();
    Settings s(line, "master", words, 1);
    recipe_.peakDb = s.Decibels("peak", recipe_.peakDb, -40.0, 0.0);
    recipe_.drive = s.Number("drive", recipe_.drive, 0.0, 10.0);
    recipe_.fade = s.Number("fade", recipe_.fade, 0.0, 10.0);
    recipe_.highpass = s.Number("highpass", recipe_.highpass, 1.0, 1000.0);
    s.Finish();
  }

  void ReverbLine(int line, const std::vector<std::string>& words) {
    EndBlock();
    Settings s(line, "reverb", words, 1);
    Reverb& r = recipe_.reverb;
    r.time = s.Number("time", 1.5, 0.05, 30.0);
    r.damp = s.Number("damp", r.damp, 200.0, 20000.0);
    r.predelay = s.Number("predelay", r.predelay, 0.0, 0.5);
    r.level = DecibelsToGain(s.Decibels("level", 0.0, -60.0, 12.0));
    s.Finish();
  }

  void EchoLine(int line, const std::vector<std::string>& words) {
    EndBlock();
    Settings s(line, "echo", words, 1);
    Echo& e = recipe_.echo;
    e.beats = s.Number("beats", 0.75, 0.01, 16.0);
    e.feedback = s.Number("feedback", e.feedback, 0.0, 0.95);
    e.damp = s.Number("damp", e.damp, 200.0, 20000.0);
    e.level = DecibelsToGain(s.Decibels("level", 0.0, -60.0, 12.0));
    s.Finish();
  }

  void InstrumentLine(int line, const std::vector<std::string>& words) {
    EndBlock();
    if (words.size() != 2) throw RecipeError(line, "'instrument' needs just a name");
    for (const Instrument& existing : recipe_.instruments) {
      if (existing.name == words[1]) {
        throw RecipeError(line, "instrument '" + words[1] + "' is defined twice");
      }
    }
    recipe_.instruments.push_back({});
    recipe_.instruments.back().name = words[1];
    instrumentLines_.push_back(line);
    block_ = Block::kInstrument;
  }

  void InstrumentPart(int line, const std::vector<std::string>& words) {
    Instrument& inst = recipe_.instruments.back();
    const std::string& word = words[0];
    if (word == "osc") {
      inst.oscillators.push_back(OscillatorLine(line, words));
    } else if (word == "amp") {
      Settings s(line, "amp", words, 1);
      Envelope& e = inst.amp;
      // The shortest attack and release still ramp over a few dozen samples, never a step.
      e.attack = s.Number("attack", e.attack, 0.0005, 30.0);
      e.decay = s.Number("decay", e.decay, 0.0, 30.0);
      e.sustain = s.Number("sustain", e.sustain, 0.0, 1.0);
      e.release = s.Number("release", e.release, 0.002, 30.0);
      s.Finish();
      if (e.decay == 0.0 && e.sustain < 1.0) {
        throw RecipeError(line, "a sustain below 1 needs a decay time to reach it");
      }
    } else if (word == "filter") {
      inst.filter = FilterLine(line, words);
    } else if (word == "pitch") {
      Settings s(line, "pitch", words, 1);
      inst.pitch.semitones = s.Number("semis", 0.0, -48.0, 48.0);
      inst.pitch.time = s.Number("time", 0.01, 0.0005, 10.0);
      s.Finish();
    } else if (word == "vibrato") {
      Settings s(line, "vibrato", words, 1);
      inst.vibrato.rate = s.Number("rate", inst.vibrato.rate, 0.1, 20.0);
      inst.vibrato.depth = s.Number("depth", 10.0, 0.0, 200.0);
      inst.vibrato.delay = s.Number("delay", 0.0, 0.0, 10.0);
      s.Finish();
    } else {
      throw RecipeError(line,
                        "an instrument line starts with osc, amp, filter, pitch or "
                        "vibrato, got '" +
                            word + "'");
    }
  }

  static Oscillator OscillatorLine(int line, const std::vector<std::string>& words) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::kSine},
                                                       {"triangle", Wave::kTriangle},
                                                       {"saw", Wave::kSaw},
                                                       {"square", Wave::kSquare},
                                                       {"noise", Wave::kNoise}};
    auto wave = words.size() > 1 ? kWaves.find(words[1]) : kWaves.end();
    if (wave == kWaves.end()) {
      throw RecipeError(line, "'osc' starts with sine, triangle, saw, square or noise");
    }
    Oscillator o;
    o.wave = wave->second;
    Settings s(line, "osc", words, 2);
    o.level = s.Number("level", o.level, 0.0, 10.0);
    o.ratio = s.Number("ratio", o.ratio, 0.01, 64.0);
    o.hz = s.Number("hz", o.hz, 0.0, 20000.0);
    o.detune = s.Number("detune", o.detune, -1200.0, 1200.0);
    o.voices = s.Integer("voices", o.voices, 1, 16);
    o.spread = s.Number("spread", o.spread, 0.0, 200.0);
    o.width = s.Number("width", o.width, 0.0, 1.0);
    o.decay = s.Number("decay", o.decay, 0.0, 30.0);
    o.pulseWidth = s.Number("pw", o.pulseWidth, 0.05, 0.95);
    o.fmRatio = s.Number("fm", o.fmRatio, 0.0, 64.0);
    o.fmIndex = s.Number("index", o.fmIndex, 0.0, 50.0);
    o.fmDecay = s.Number("fmdecay", o.fmDecay, 0.0, 30.0);
    s.Finish();
    if ((o.fmRatio > 0.0 || o.fmIndex > 0.0) && o.wave != Wave::kSine) {
      throw RecipeError(line, "frequency modulation needs a sine oscillator");
    }
    if ((o.fmRatio > 0.0) != (o.fmIndex > 0.0)) {
      throw RecipeError(line, "frequency modulation needs both fm=RATIO and index=AMOUNT");
    }
    return o;
  }

  static Filter FilterLine(int line, const std::vector<std::string>& words) {
    static const std::map<std::string, FilterMode> kModes = {{"lowpass", FilterMode::kLowpass},
                                                             {"highpass", FilterMode::kHighpass},
                                                             {"bandpass", FilterMode::kBandpass}};
    auto mode = words.size() > 1 ? kModes.find(words[1]) : kModes.end();
    if (mode == kModes.end()) {
      throw RecipeError(line, "'filter' starts with lowpass, highpass or bandpass");
    }
    Filter f;
    f.mode = mode->second;
    Settings s(line, "filter", words, 2);
    f.cutoff = s.Number("cutoff", 1000.0, 20.0, 20000.0);
    f.q = s.Number("q", f.q, 0.3, 20.0);
    f.envAmount = s.Number("env", f.envAmount, -20000.0, 20000.0);
    f.envDecay = s.Number("envdecay", f.envDecay, 0.001, 30.0);
    f.keyTrack = s.Number("track", f.keyTrack, 0.0, 1.0);
    f.slope = s.Integer("slope", f.slope, 12, 24);
    s.Finish();
    if (f.slope != 12 && f.slope != 24) throw RecipeError(line, "'slope' is 12 or 24");
    return f;
  }

  void TrackLine(int line, const std::vector<std::string>& words) {
    EndBlock();
    if (words.size() < 3) throw RecipeError(line, "'track' needs a name and an instrument");
    Track t;
    t.name = words[1];
    Settings s(line, "track", words, 3);
    t.gain = DecibelsToGain(s.Decibels("gain", 0.0, -80.0, 24.0));
    t.pan = s.Number("pan", 0.0, -1.0, 1.0);
    t.gate = s.Number("gate", 1.0, 0.01, 16.0);
    t.reverbSend = s.Number("reverb", 0.0, 0.0, 4.0);
    t.echoSend = s.Number("echo", 0.0, 0.0, 4.0);
    t.strum = s.Number("strum", 0.0, 0.0, 1.0);
    t.humanize = s.Number("humanize", 0.0, 0.0, 0.1);
    t.vary = s.Number("vary", 0.0, 0.0, 0.9);
    trackStart_ = s.Number("at", 0.0, 0.0, 100000.0);
    s.Finish();
    recipe_.tracks.push_back(std::move(t));
    trackInstruments_.push_back({words[2], line});
    block_ = Block::kTrack;
  }

  void CloseTrack() {
    if (block_ != Block::kTrack) return;
    size_t i = 0;
    std::vector<Token> tokens = ExpandRepeats(trackTokens_, i, nullptr);
    trackTokens_.clear();
    Track& track = recipe_.tracks.back();
    double position = 0.0;
    double beats = 1.0;
    for (const Token& token : tokens) {
      if (token.text == "|") {
        BarCheck(token.line, position);
      } else {
        Event(token, track, position, beats);
      }
    }
    block_ = Block::kNone;
  }

  void BarCheck(int line, double position) const {
    double bars = position / recipe_.meter;
    if (std::abs(bars - std::round(bars)) > 1e-6) {
      double bar = std::floor(bars + 1e-9);
      throw RecipeError(line, "bar check: this '|' falls " +
                                  Format(position - bar * recipe_.meter) + " beats into bar " +
                                  Format(bar + 1));
    }
  }

  // One note, chord or rest: PITCH[+PITCH...][/BEATS][@VELOCITY].
  void Event(const Token& token, Track& track, double& position, double& beats) {
    std::string_view text = token.text;
    double velocity = 1.0;
    if (size_t at = text.find('@'); at != std::string_view::npos) {
      if (!ToNumber(text.substr(at + 1), velocity) || velocity <= 0.0 || velocity > 4.0) {
        throw RecipeError(
            token.line, "velocity after '@' must be above 0 and at most 4 in '" + token.text + "'");
      }
      text = text.substr(0, at);
    }
    if (size_t slash = text.find('/'); slash != std::string_view::npos) {
      if (!ToNumber(text.substr(slash + 1), beats) || beats <= 0.0) {
        throw RecipeError(token.line, "length after '/' must be a positive number of beats in '" +
                                          token.text + "'");
      }
      text = text.substr(0, slash);
    }
    if (text == "r") {
      position += beats;
      return;
    }
    int chordIndex = 0;
    while (true) {
      size_t plus = text.find('+');
      std::string_view name = text.substr(0, plus);
      Note note;
      // A hit ('x') is for drums and clicks, whose oscillators usually set their own hz.
      if (name == "x") {
        NoteFrequency("C4", note.frequency);
      } else if (!NoteFrequency(name, note.frequency)) {
        throw RecipeError(token.line, "'" + std::string(name) +
                                          "' is not a note (like C4, F#5, Bb3), 'x' "
                                          "or 'r'");
      }
      note.beat = trackStart_ + position;
      note.beats = beats;
      note.velocity = velocity;
      note.chordIndex = chordIndex++;
      note.line = token.line;
      track.notes.push_back(note);
      if (plus == std::string_view::npos) break;
      text = text.substr(plus + 1);
    }
    position += beats;
  }

  void Validate(int lastLine) {
    if (outputLine_ == 0) throw RecipeError(lastLine, "the recipe needs an 'output' line");
    if (recipe_.Looping() == (recipe_.length > 0.0)) {
      throw RecipeError(outputLine_,
                        "give either output length=SECONDS or a 'loop bars=N' line, not both");
    }
    if (recipe_.tracks.empty()) throw RecipeError(lastLine, "the recipe has no tracks");
    for (size_t i = 0; i < recipe_.instruments.size(); ++i) {
      if (recipe_.instruments[i].oscillators.empty()) {
        throw RecipeError(instrumentLines_[i],
                          "instrument '" + recipe_.instruments[i].name + "' has no 'osc' line");
      }
    }
    for (size_t t = 0; t < recipe_.tracks.size(); ++t) {
      const auto& [name, line] = trackInstruments_[t];
      int found = -1;
      for (size_t i = 0; i < recipe_.instruments.size(); ++i) {
        if (recipe_.instruments[i].name == name) found = static_cast<int>(i);
      }
      if (found < 0) throw RecipeError(line, "no instrument named '" + name + "'");
      recipe_.tracks[t].instrument = found;
      // A note that starts after the clip has ended would silently never sound.
      for (const Note& note : recipe_.tracks[t].notes) {
        if (recipe_.Looping() && note.beat >= recipe_.LoopBeats() - 1e-9) {
          throw RecipeError(note.line, "a note starts at beat " + Format(note.beat) +
                                           ", past the end of the " + Format(recipe_.loopBars) +
                                           "-bar loop");
        }
        double seconds = note.beat * 60.0 / recipe_.tempo;
        if (!recipe_.Looping() && seconds >= recipe_.length) {
          throw RecipeError(note.line, "a note starts at " + Format(seconds) +
                                           " s, after the clip's " + Format(recipe_.length) +
                                           " s length");
        }
      }
    }
  }

  Recipe recipe_;
  Block block_ = Block::kNone;
  std::vector<Token> trackTokens_;
  std::vector<std::pair<std::string, int>> trackInstruments_;
  std::vector<int> instrumentLines_;
  double trackStart_ = 0.0;
  int outputLine_ = 0;
};

}  // namespace detail

inline Recipe ParseRecipe(std::string_view text) { return detail::Parser().Parse(text); }

}  // namespace linefall::synth
