// The enumerations shared across the game, with their stored values.
#pragma once

#include <cstdint>
#include <string_view>

namespace linefall {

// A scene's index in the build's list of scenes.
enum class SceneName : std::int32_t {
  SplashScene = 0,
  Home = 1,
  LevelSelection = 2,
  Shop = 3,
  GamePlay = 4
};

// Selects a sound-effect clip in the sound manager's table.
enum class SFXType : std::int32_t {
  BallHit = 0,
  ButtonClick = 1,
  GameWin = 2,
  StarCollect = 3,
  TargetCollect = 4,
  StrokeKept = 5,
  StrokeRejected = 6,
  BallMissed = 7,
  LevelLocked = 8
};

// Selects a music clip.
enum class MusicType : std::int32_t { Music_1 = 0, Music_2 = 1 };

inline constexpr int kSceneNameCount = 5;
inline constexpr int kSFXTypeCount = 9;
inline constexpr int kMusicTypeCount = 2;

std::string_view ToString(SceneName value);
std::string_view ToString(SFXType value);
std::string_view ToString(MusicType value);

}  // namespace linefall
