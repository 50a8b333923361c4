/*
 * Tests the synthesizer along the path a sound takes: ParseRecipe turns recipe text into tracks of
 * notes, Render turns those into interleaved float samples, and EncodeWav turns the samples into
 * the bytes of a WAV file. The parser tests check which line an error names and where notes land
 * in beats. The render tests measure the audio itself, through small helpers that read one channel
 * at a time, rather than comparing it with stored clips. The last test feeds EncodeWav hand-made
 * samples, so it does not depend on the parser or the renderer.
 */
#include "tools/synth/Recipe.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Wav.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace linefall::synth {
namespace {

using ::testing::HasSubstr;

// One recipe that must be refused. The fault labels the case in a failure, the line counts from 1,
// and the message need only be a part of the error's text.
struct BadRecipe {
  const char* fault;
  const char* text;
  int line;
  const char* message;
};

TEST(SynthRecipe, RejectsMalformedRecipesNamingTheLine) {
  // The line expected is the one to mend, not where parsing stopped: an unclosed repeat names the
  // line of its '[', and an instrument without oscillators names its own line. Notes starting
  // exactly at the end are refused too: at tempo 120 a 1 s clip holds 2 beats, so after C5/1 D5
  // the E5 would start at beat 2, which is 1 s.
  const BadRecipe cases[] = {
      {"unknown directive", "output mono length=1\nvolume 3\n", 2, "unknown directive 'volume'"},
      {"misspelt setting", "output mono length=1\ninstrument a\n  osc sine levle=1\n", 3,
       "unknown setting 'levle'"},
      {"value out of range", "output mono length=1\ninstrument a\n  osc sine\n  amp sustain=1.5\n",
       4, "'sustain' must be between 0 and 1"},
      {"not a number", "output mono length=1\ninstrument a\n  osc sine ratio=two\n", 3,
       "'ratio' needs a number"},
      {"not a note", "output mono length=1\ninstrument a\n  osc sine\ntrack t a\n  C5 H5\n", 5,
       "'H5' is not a note"},
      {"bar check", "output mono length=9\ninstrument a\n  osc sine\ntrack t a\n  C5/1 D5 |\n", 5,
       "bar check: this '|' falls 2 beats into bar 1"},
      {"repeat never closed",
       "output mono length=9\ninstrument a\n  osc sine\ntrack t a\n  C5\n  [ D5 E5\n", 6,
       "never closed"},
      {"unknown instrument",
       "output mono length=1\ninstrument a\n  osc sine\ntrack t organ\n  C5\n", 4,
       "no instrument named 'organ'"},
      {"instrument without oscillators", "output mono length=1\ninstrument a\ntrack t a\n  C5\n", 2,
       "no 'osc' line"},
      {"modulated saw", "output mono length=1\ninstrument a\n  osc saw fm=2 index=1\n", 3,
       "needs a sine"},
      {"note past the loop",
       "output stereo\nloop bars=1\ninstrument a\n  osc sine\ntrack t a\n"
       "  C5/1 D5 E5 F5 |\n  G5\n",
       7, "past the end of the 1-bar loop"},
      {"note after the clip ends",
       "output mono length=1\ntempo 120\ninstrument a\n  osc sine\ntrack t a\n  C5/1 D5\n  E5\n", 7,
       "after the clip's 1 s length"},
      {"loop and length",
       "output stereo length=2\nloop bars=1\ninstrument a\n  osc sine\n"
       "track t a\n  C5\n",
       1, "not both"},
      {"tempo after a track",
       "output mono length=1\ninstrument a\n  osc sine\ntrack t a\n  C5\n"
       "tempo 90\n",
       6, "before the tracks"},
  };
  for (const BadRecipe& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      ParseRecipe(c.text);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const RecipeError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(SynthRecipe, ReadsLengthsRepeatsChordsAndRests) {
  Recipe recipe = ParseRecipe(R"(output mono length=4
tempo 120 meter=2
instrument a
  osc sine
track t a at=1   # a comment; the F#4 below is a sharp, not one
  [ C4/0.5 D4 ]x2 | E4+G4/1@0.5 r F#4/2 |
)");
  struct Expected {
    double beat, beats;
    const char* name;
    double velocity;
    // Place within a chord, counted from 0; a note on its own has 0.
    int chordIndex;
  };
  // The track starts at beat 1 and the repeat plays two half-beat notes twice, reaching beat 3.
  // The chord takes beat 3 to 4 and the rest, which keeps the chord's length of 1, takes 4 to 5,
  // so F#4 starts at 5. A length carries over to what follows (D4 takes 0.5 from C4), but a
  // velocity does not: F#4 is back at 1.0. Both bar checks pass because bars count from the
  // track's start: 2 and 6 beats in, with 2 to a bar.
  const Expected expected[] = {{1.0, 0.5, "C4", 1.0, 0}, {1.5, 0.5, "D4", 1.0, 0},
                               {2.0, 0.5, "C4", 1.0, 0}, {2.5, 0.5, "D4", 1.0, 0},
                               {3.0, 1.0, "E4", 0.5, 0}, {3.0, 1.0, "G4", 0.5, 1},
                               {5.0, 2.0, "F#4", 1.0, 0}};
  const std::vector<Note>& notes = recipe.tracks.at(0).notes;
  // Fatal, as the loop below indexes the expected notes by the parsed count.
  ASSERT_EQ(notes.size(), std::size(expected));
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    double frequency = 0.0;
    ASSERT_TRUE(detail::NoteFrequency(expected[i].name, frequency));
    EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat);
    EXPECT_DOUBLE_EQ(notes[i].beats, expected[i].beats);
    EXPECT_DOUBLE_EQ(notes[i].frequency, frequency);
    EXPECT_DOUBLE_EQ(notes[i].velocity, expected[i].velocity);
    EXPECT_EQ(notes[i].chordIndex, expected[i].chordIndex);
  }
  // The loop compares pitches through NoteFrequency on both names, so one known pitch ties the
  // scale to an absolute frequency.
  double a4 = 0.0;
  ASSERT_TRUE(detail::NoteFrequency("A4", a4));
  EXPECT_DOUBLE_EQ(a4, 440.0);
}

// Samples are interleaved by frame: in stereo, frame 3 of channel 1 is at index 7. The index is
// not checked, so callers must stay within the clip.
double Sample(const Audio& audio, size_t frame, int channel) {
  return audio.samples[frame * audio.channels + channel];
}

// RMS over 20 ms from a frame.
double Level(const Audio& audio, int channel, size_t first) {
  // A fiftieth of a second, 882 frames at 44100 Hz. The clip must hold that many from the first
  // frame on.
  const size_t frames = kSampleRate / 50;
  double sum = 0.0;
  for (size_t f = first; f < first + frames; ++f) {
    sum += Sample(audio, f, channel) * Sample(audio, f, channel);
  }
  return std::sqrt(sum / frames);
}

// The largest step between neighbouring frames inside the clip, for comparing the seam with.
double LargestStep(const Audio& audio, int channel) {
  double largest = 0.0;
  // Starts at 1 because each frame is compared with the one before; the step from the last frame
  // back to the first is left out.
  for (size_t f = 1; f < audio.Frames(); ++f) {
    largest =
        std::max(largest, std::abs(Sample(audio, f, channel) - Sample(audio, f - 1, channel)));
  }
  return largest;
}

struct LoopCase {
  const char* what;
  const char* text;
};

// Each loop has something still sounding at its end that must carry on at its start: a held
// note, a reverb tail after the note has stopped, or echoes.
TEST(SynthRender, LoopsJoinWithoutAJumpAtTheSeam) {
  // At tempo 120 a bar of 4 beats lasts 2 s. The held note starts at beat 3 and lasts 2, so its
  // second half belongs at the start of the loop.
  const LoopCase cases[] = {
      {"note held across the seam", R"(output stereo
tempo 120
loop bars=1
instrument tone
  osc sine
  amp attack=0.01 release=0.3
track t tone
  r/3 A3/2
)"},
      {"reverb tail across the seam", R"(output stereo
tempo 120
loop bars=1
reverb time=3 level=6dB
instrument tone
  osc saw
  amp attack=0.01 release=0.05
track t tone reverb=1 gain=-30
  r/2 A3/1
)"},
      {"echoes across the seam", R"(output mono
tempo 120
loop bars=1
echo beats=0.75 feedback=0.6 level=6dB
instrument tone
  osc triangle
  amp attack=0.005 decay=0.2 sustain=0
track t tone echo=1 gain=-20
  r/3 C5/1
)"},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.what);
    Audio audio = Render(ParseRecipe(c.text));
    // Exactly one bar: a tail must wrap round, not lengthen the clip.
    ASSERT_EQ(audio.Frames(), static_cast<size_t>(2 * kSampleRate));
    for (int channel = 0; channel < audio.channels; ++channel) {
      double seam =
          std::abs(Sample(audio, 0, channel) - Sample(audio, audio.Frames() - 1, channel));
      // What rings at the end must go on at the start, not fade to a thump or to silence.
      double before = Level(audio, channel, audio.Frames() - kSampleRate / 50);
      double after = Level(audio, channel, 0);
      // Makes sure there is sound at the end, so that the ratios below compare something audible.
      EXPECT_GT(before, 0.01);
      EXPECT_GT(after, 0.5 * before) << "channel " << channel;
      EXPECT_LT(after, 2.0 * before) << "channel " << channel;
      // The limit is relative to the clip's own steps, since a saw has large jumps by nature.
      EXPECT_LE(seam, 1.5 * LargestStep(audio, channel)) << "channel " << channel;
    }
  }
}

TEST(SynthRender, OneShotStartsAndEndsOnSilenceAtTheRequestedPeak) {
  // The note is still at full level when the clip ends: only the end fade can silence it.
  Audio audio = Render(ParseRecipe(R"(output stereo length=0.2
master peak=-6 fade=0.02
instrument buzz
  osc saw voices=3 spread=20 width=1
  amp attack=0.005 release=0.5
track t buzz
  A3/1
)"));
  ASSERT_EQ(audio.Frames(), static_cast<size_t>(0.2 * kSampleRate));
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::abs(s));
  // The peak is taken over both channels; -6 dB is an amplitude of about 0.501.
  EXPECT_NEAR(20.0 * std::log10(peak), -6.0, 0.01);
  for (int channel = 0; channel < 2; ++channel) {
    EXPECT_EQ(Sample(audio, 0, channel), 0.0f);
    EXPECT_EQ(Sample(audio, audio.Frames() - 1, channel), 0.0f);
  }
}

// Has no seed line, because NoisyWav puts one in front; two clips then differ in nothing but the
// seed.
constexpr const char* kNoisy = R"(output stereo length=0.1
instrument hiss
  osc noise voices=2 width=1
  amp attack=0.001 decay=0.08 sustain=0
track t hiss humanize=0.005 vary=0.3
  x/0.05 x
)";

std::vector<std::uint8_t> NoisyWav(int seed) {
  return EncodeWav(Render(ParseRecipe("seed " + std::to_string(seed) + "\n" + kNoisy)));
}

TEST(SynthRender, SameRecipeGivesTheSameBytesAndTheSeedChangesThem) {
  // Two separate renders, so state left behind by the first would show up as a difference.
  EXPECT_EQ(NoisyWav(7), NoisyWav(7));
  EXPECT_NE(NoisyWav(7), NoisyWav(8));
}

// Reads a little-endian number of up to 4 bytes, highest byte first: 44 AC 00 00 in hex gives
// 0xAC44, or 44100. Reading past the end throws.
std::uint32_t Field(const std::vector<std::uint8_t>& bytes, size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(offset + i);
  return value;
}

TEST(SynthWav, HeaderDescribesTheSamplesThatFollow) {
  Audio audio;
  audio.channels = 2;
  audio.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
  std::vector<std::uint8_t> wav = EncodeWav(audio);
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the tag and the size field itself: 56 - 8 = 48.
  EXPECT_EQ(Field(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Field(wav, 20, 2), 1u);  // PCM
  EXPECT_EQ(Field(wav, 22, 2), 2u);  // channels
  EXPECT_EQ(Field(wav, 24, 4), 44100u);
  EXPECT_EQ(Field(wav, 28, 4), 44100u * 4);
  EXPECT_EQ(Field(wav, 32, 2), 4u);   // bytes per frame
  EXPECT_EQ(Field(wav, 34, 2), 16u);  // bits per sample
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(Field(wav, 40, 4), 12u);
  // Little-endian signed samples; out-of-range values clip instead of wrapping round.
  const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};
  // Full scale is 32767 both ways, so -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
  // The cast to 16 bits restores the sign that Field drops: 0x8001 reads as 32769 and becomes
  // -32767.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(Field(wav, 44 + 2 * i, 2)), expected[i]) << i;
  }
}

}  // namespace
}  // namespace linefall::synth
