/*
 * Checks when a source counts as playing, on the silent mixer, where time advances only as the
 * test engine runs frames. A test starts sounds through Play or PlayOneShot, runs the engine for a
 * chosen game time, then asks the source whether it is playing or the current Audio how many
 * sounds are left. Clips here are mostly bare lengths without a file, so results depend on
 * arithmetic and not on a sound device. The last test instead reads a source's fields from content
 * and checks its state dump.
 */
#include "platform/audio/AudioSource.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/automation/StateDump.h"
#include "platform/object/Field.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

// Headless runs play on the silent mixer: a clip plays for its length in game time.
class AudioSourceTest : public ::testing::Test {
 protected:
  // At 60 frames a second these last 30 and 6 frames, so a hit ends well before the clip it lies
  // over.
  AudioSourceTest() {
    clip.length = 0.5;
    hit.length = 0.1;
  }

  // Hands back the owner as well, for tests that destroy the object or add more sources to it.
  AudioSource& Make(GameObject*& owner) {
    owner = &engine.world().CreateObject("Sound");
    return owner->AddComponent<AudioSource>();
  }

  // Declared before the engine and so destroyed after it: sources keep plain pointers to these
  // clips.
  AudioClip clip, hit;
  test::TestEngine engine;
};

TEST(AudioSourcePlayingTest, FollowsTheClipInGameTime) {
  AudioClip clip;
  clip.length = 0.5;
  // The start action runs first, then `after` seconds of game time pass, then IsPlaying must equal
  // `playing`.
  struct Case {
    const char* name;
    std::function<void(test::TestEngine&, GameObject&, AudioSource&)> start;
    double after;
    bool playing;
  };
  auto play = [](test::TestEngine&, GameObject&, AudioSource& s) { s.Play(); };
  auto loop = [](test::TestEngine&, GameObject&, AudioSource& s) {
    s.loop = true;
    s.Play();
  };
  const AudioClip* oneShotClip = &clip;
  auto oneShot = [oneShotClip](test::TestEngine&, GameObject&, AudioSource& s) {
    // With no clip set, only the one-shot can make IsPlaying true.
    s.clip = nullptr;
    s.PlayOneShot(oneShotClip);
  };
  const Case cases[] = {
      {"a clip plays for its length", play, 0.4, true},
      {"and has ended after it", play, 0.6, false},
      {"a loop never ends", loop, 10, true},
      {"a one-shot counts as playing", oneShot, 0.4, true},
      {"a one-shot ends after its length", oneShot, 0.6, false},
      {"a muted source plays",
       [](test::TestEngine&, GameObject&, AudioSource& s) {
         s.Mute(true);
         s.Play();
       },
       0.4, true},
      {"muting does not stop what plays",
       [](test::TestEngine&, GameObject&, AudioSource& s) {
         s.Play();
         s.Mute(true);
       },
       0.4, true},
      {"a muted clip still ends",
       [](test::TestEngine&, GameObject&, AudioSource& s) {
         s.mute = true;
         s.Play();
       },
       0.6, false},
      {"Play starts the clip again",
       [](test::TestEngine& e, GameObject&, AudioSource& s) {
         s.Play();
         // 0.3 seconds before the second Play and 0.3 after make 0.6, more than the clip's 0.5, so
         // it still plays only if Play went back to the start.
         e.Run(0.3);
         s.Play();
       },
       0.3, true},
      {"Play with no clip leaves the one-shots playing",
       [oneShotClip](test::TestEngine&, GameObject&, AudioSource& s) {
         s.PlayOneShot(oneShotClip);
         s.clip = nullptr;
         s.Play();
       },
       0.4, true},
      {"Stop stops the clip and its one-shots",
       [oneShotClip](test::TestEngine&, GameObject&, AudioSource& s) {
         // A loop cannot run out by itself, so silence at the check proves that Stop ended it, and
         // the one-shot with it.
         s.loop = true;
         s.Play();
         s.PlayOneShot(oneShotClip);
         s.Stop();
       },
       0, false},
      {"deactivating the object stops it",
       [](test::TestEngine&, GameObject& o, AudioSource& s) {
         s.loop = true;
         s.Play();
         o.SetActive(false);
         // Active again before the check, which shows that the loop was stopped and not merely
         // held until reactivation.
         o.SetActive(true);
       },
       0, false},
      {"disabling the source stops it",
       [](test::TestEngine&, GameObject&, AudioSource& s) {
         s.loop = true;
         s.Play();
         s.Enabled(false);
         s.Enabled(true);
       },
       0, false},
      {"an inactive source plays nothing",
       [oneShotClip](test::TestEngine&, GameObject& o, AudioSource& s) {
         o.SetActive(false);
         s.Play();
         s.PlayOneShot(oneShotClip);
         // Calls made while inactive are dropped, not kept for this activation.
         o.SetActive(true);
       },
       0, false},
      {"playOnAwake plays on activation",
       [](test::TestEngine&, GameObject& o, AudioSource& s) {
         // The object was created active, so it has to go inactive first for the flag to be set
         // before an activation.
         o.SetActive(false);
         s.playOnAwake = true;
         o.SetActive(true);
       },
       0.4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An engine for each case, so no sound or elapsed time carries over to the next.
    test::TestEngine e;
    GameObject& o = e.world().CreateObject("Sound");
    auto& s = o.AddComponent<AudioSource>();
    s.clip = &clip;
    c.start(e, o, s);
    e.Run(c.after);
    EXPECT_EQ(s.IsPlaying(), c.playing);
  }
}

TEST_F(AudioSourceTest, AClipLastsExactlyItsLengthInFrames) {
  GameObject* o;
  AudioSource& s = Make(o);
  for (double length : {0.5, 0.1, 1.0 / 60}) {
    SCOPED_TRACE(length);
    clip.length = length;
    s.clip = &clip;
    s.Play();
    // 30, 6 and 1 frames. Rounding guards against a product just under a whole number, which a
    // plain cast would cut by one. For the shortest clip the first check comes after 0 frames,
    // right after Play.
    const int frames = static_cast<int>(std::lround(length * 60));
    engine.Frames(frames - 1);
    EXPECT_TRUE(s.IsPlaying());
    engine.Frames(1);
    EXPECT_FALSE(s.IsPlaying());
  }
}

TEST_F(AudioSourceTest, OneShotsLieOverTheClipWithoutChangingIt) {
  GameObject* o;
  AudioSource& s = Make(o);
  s.clip = &clip;
  s.loop = true;
  s.Play();
  s.PlayOneShot(&hit);
  s.PlayOneShot(&hit);
  EXPECT_EQ(s.clip, &clip);
  // The loop and two overlapping hits; after 0.2 seconds both hits of 0.1 are over and the loop
  // alone is left.
  EXPECT_EQ(Audio::Current().PlayingCount(), 3u);
  engine.Run(0.2);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(Audio::Current().PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsWhatItPlays) {
  GameObject* o;
  AudioSource& s = Make(o);
  s.clip = &clip;
  s.loop = true;
  s.Play();
  s.PlayOneShot(&hit);
  // From here on `s` must not be used, so the check asks the mixer instead.
  engine.world().Destroy(*o);
  engine.Frames(1);
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, AppPauseHoldsPlayback) {
  GameObject* o;
  AudioSource& s = Make(o);
  s.clip = &clip;
  s.Play();
  engine.engine().SetPaused(true);
  // Four times the clip's length passes without using any of it: after the resume, 0.4 seconds
  // leave 0.1 to play, and the next 0.2 end it.
  engine.Run(2);
  EXPECT_TRUE(s.IsPlaying());
  engine.engine().SetPaused(false);
  engine.Run(0.4);
  EXPECT_TRUE(s.IsPlaying());
  engine.Run(0.2);
  EXPECT_FALSE(s.IsPlaying());
}

// The sound manager's pool: the first source that is not playing takes the one-shot; when all are
// busy, the object gets another source.
AudioSource& PlayFromPool(GameObject& owner, const AudioClip& clip) {
  // The order of the list decides which idle source is taken, and the test below relies on the
  // oldest coming first.
  for (AudioSource* s : owner.GetComponents<AudioSource>()) {
    if (!s->IsPlaying()) {
      s->PlayOneShot(&clip);
      return *s;
    }
  }
  AudioSource& added = owner.AddComponent<AudioSource>();
  added.PlayOneShot(&clip);
  return added;
}

TEST_F(AudioSourceTest, APoolGrowsOnlyWhenEverySourceIsBusy) {
  GameObject* owner;
  AudioSource& first = Make(owner);
  first.Mute(true);  // muted sources are busy all the same

  EXPECT_EQ(&PlayFromPool(*owner, hit), &first);
  // No time has passed since the first hit, so the first source is still busy and a second one is
  // added.
  AudioSource& second = PlayFromPool(*owner, hit);
  EXPECT_NE(&second, &first);
  EXPECT_EQ(owner->GetComponents<AudioSource>().size(), 2u);
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());

  // Longer than a hit, so both sources are idle and are reused in order without the pool growing.
  engine.Run(0.2);
  EXPECT_EQ(&PlayFromPool(*owner, hit), &first);
  EXPECT_EQ(&PlayFromPool(*owner, hit), &second);
  EXPECT_EQ(owner->GetComponents<AudioSource>().size(), 2u);
}

TEST_F(AudioSourceTest, ReadsItsFieldsFromContentAndDumpsItsState) {
  GameObject& o = engine.world().CreateObject("Music");
  // Inactive while its fields are read, so that playOnAwake acts on the later activation, when the
  // clip and loop are already set.
  o.SetActive(false);
  auto& s = o.AddComponent<AudioSource>();
  ReadContext context("test", &engine.engine().assets());
  ReadFields(Json{{"clip", "ButtonClick"},
                  {"loop", true},
                  {"volume", 0.5},
                  {"mute", true},
                  {"playOnAwake", true}},
             context, [&s](FieldVisitor& v) { s.Fields(v); });
  // Stops here on a read error, before the clip pointer is followed.
  ASSERT_TRUE(context.Errors().empty()) << context.Errors().front();
  ASSERT_NE(s.clip, nullptr);
  EXPECT_GT(s.clip->length, 0);
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  EXPECT_TRUE(s.playOnAwake);

  o.SetActive(true);
  // One second past the clip's end, so "playing" in the dump holds only because loop was read;
  // mute does not change it.
  engine.Run(s.clip->length + 1);
  Json dumped = DumpObject(o)["components"]["AudioSource"];
  EXPECT_EQ(dumped["clip"], "ButtonClick");
  EXPECT_EQ(dumped["mute"], true);
  EXPECT_EQ(dumped["playing"], true);
}

}  // namespace
}  // namespace lf
