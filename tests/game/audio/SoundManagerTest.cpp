/*
 * Drives the sound manager inside a running game session on the Home scene: the background track,
 * the pool of effect players, the mute switches and the record of requested effects. Each test
 * runs one frame before it touches the manager, then calls it directly and reads its players, or
 * reads the request record kept outside it. Running the session for a second lets started effects
 * finish, which is how busy and free players are told apart.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <set>

#include "app/Game.h"
#include "game/core/Constance.h"
#include "platform/content/Registry.h"
#include "platform/log/Log.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The test framework builds a new fixture object for each test, so each gets its own session and
// no players or requests carry over from the one before.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManager& sound() { return lf::test::Service<SoundManager>(); }
  GameSession game{"Home"};
};

TEST_F(SoundManagerTest, OneTrackPlaysFromLaunchAndIsNotRestarted) {
  game.Frames(1);
  lf::AudioSource& music = *sound().music;
  ASSERT_TRUE(music.IsPlaying());
  const lf::AudioClip* track = music.clip;
  game.Run(1.0);
  sound().PlayBG(track);
  game.Frames(1);
  EXPECT_TRUE(music.IsPlaying());
}

TEST(SoundManagerStartUp, ChoosesEitherTrackAtRandom) {
  std::set<std::string> tracks;
  // The seeds are fixed, so the outcome repeats from run to run. The set folds duplicates
  // together, and comparing it whole demands both names and rules out a third.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    GameSession game("Home", {.seed = seed});
    game.Frames(1);
    tracks.insert(lf::test::Service<SoundManager>().music->clip->Name());
  }
  EXPECT_EQ(tracks, (std::set<std::string>{"Music_1", "Music_2"}));
}

TEST_F(SoundManagerTest, ThePoolGrowsOnlyWhenEveryPlayerIsBusy) {
  game.Frames(1);
  ASSERT_EQ(sound().sfxAudioSource.size(), 1u);
  sound().PlaySFXSound(SFXType::BallHit);
  // The first effect took the only player and no frame has passed since, so this request finds it
  // busy and adds a second.
  sound().PlaySFXSound(SFXType::ButtonClick);
  EXPECT_EQ(sound().sfxAudioSource.size(), 2u) << "two effects in one frame";
  game.Run(1.0);
  sound().PlaySFXSound(SFXType::StarCollect);
  EXPECT_EQ(sound().sfxAudioSource.size(), 2u) << "the first free player is reused";
  EXPECT_EQ(lf::test::Run().sounds,
            (std::vector<std::string>{"BallHit", "ButtonClick", "StarCollect"}));
}

TEST_F(SoundManagerTest, SwitchesMuteWithoutStopping) {
  game.Frames(1);
  sound().PlaySFXSound(SFXType::GameWin);
  sound().SFXOnOff();
  EXPECT_FALSE(Constance::IsSoundOn());
  EXPECT_TRUE(sound().sfxAudioSource[0]->Mute());
  EXPECT_TRUE(sound().sfxAudioSource[0]->IsPlaying()) << "muted, still playing";
  // A muted player still counts as busy, so this request has to add one. The new player did not
  // exist when the switch was flipped and must take its mute from the current setting.
  sound().PlaySFXSound(SFXType::BallHit);
  ASSERT_EQ(sound().sfxAudioSource.size(), 2u);
  EXPECT_TRUE(sound().sfxAudioSource[1]->Mute()) << "a player added while effects are off";

  sound().MusicOnOff();
  EXPECT_TRUE(sound().music->Mute());
  EXPECT_TRUE(sound().music->IsPlaying());
  sound().MusicOnOff();
  EXPECT_FALSE(sound().music->Mute());
  EXPECT_TRUE(Constance::IsMusicOn());
}

TEST_F(SoundManagerTest, StopSFXCanBeBoundFromContentAndStopsEveryPlayingEffect) {
  game.Frames(1);
  const auto* stop = lf::Registry::Instance().FindMethod("SoundManager.StopSFX");
  // Must stop the test here, because the entry is dereferenced below.
  ASSERT_NE(stop, nullptr) << "not in the registry content binds from";
  sound().PlaySFXSound(SFXType::BallHit);
  sound().PlaySFXSound(SFXType::ButtonClick);
  ASSERT_EQ(sound().sfxAudioSource.size(), 2u);
  stop->call(sound());
  for (auto& player : sound().sfxAudioSource) EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(sound().music->IsPlaying()) << "effects only";
}

TEST_F(SoundManagerTest, AnEffectWithoutARowIsAnErrorLine) {
  game.Frames(1);
  sound().sfxList.clear();
  sound().PlaySFXSound(SFXType::BallHit);
  auto lines = lf::Log::Lines();
  EXPECT_EQ(lines.back(), "No sound in the effect table for BallHit");
}

// An evening of play requests hundreds of thousands of effects: the record the state dump shows
// keeps the most recent ones and says how many it let go.
TEST_F(SoundManagerTest, TheRequestRecordKeepsTheMostRecentAndCountsTheRest) {
  game.Frames(1);
  sound().sfxList.clear();  // no clip to play: only the record is exercised
  lf::test::Run().sounds.Clear();
  const std::size_t extra = 3;
  // Indexes 0, 1 and 2 fall out, so the oldest kept is 3, which is odd and therefore BallHit. The
  // last index is kKeptSounds + 2, so expecting ButtonClick at the end relies on kKeptSounds being
  // even.
  for (std::size_t i = 0; i < GameRun::kKeptSounds + extra; ++i) {
    sound().PlaySFXSound(i % 2 ? SFXType::BallHit : SFXType::ButtonClick);
  }
  nlohmann::json sounds, dropped;
  // A section's content is made only when build() is called, so just the two wanted ones are
  // built.
  for (const auto& section : DumpSections(game.engine())) {
    if (section.name == "sounds") sounds = section.build();
    if (section.name == "dropped") dropped = section.build();
  }
  ASSERT_EQ(sounds.size(), GameRun::kKeptSounds);
  EXPECT_EQ(sounds.front(), "BallHit") << "the three oldest let go";
  EXPECT_EQ(sounds.back(), "ButtonClick");
  EXPECT_EQ(dropped["sounds"], extra);
  EXPECT_EQ(dropped["analytics"], 0);
}

}  // namespace
}  // namespace linefall
