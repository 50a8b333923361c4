/*
 * Turns scene, sound and music values into names by using the value as an index into a table, so
 * each table must keep the order of its enumeration's numbers.
 */
#include "game/core/Enums.h"

#include <array>

namespace linefall {
namespace {

// A surplus name fails to compile, but a missing one leaves an empty entry at the end.
constexpr std::array<std::string_view, kSceneNameCount> kSceneNames = {
    "SplashScene", "Home", "LevelSelection", "Shop", "GamePlay"};
constexpr std::array<std::string_view, kSFXTypeCount> kSFXNames = {
    "BallHit",    "ButtonClick",    "GameWin",    "StarCollect", "TargetCollect",
    "StrokeKept", "StrokeRejected", "BallMissed", "LevelLocked"};
constexpr std::array<std::string_view, kMusicTypeCount> kMusicNames = {"Music_1", "Music_2"};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // A negative value becomes a huge unsigned index, so the one comparison turns away both ends and
  // yields an empty name.
  auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view{};
}

}  // namespace

std::string_view ToString(SceneName value) { return NameOf(kSceneNames, value); }
std::string_view ToString(SFXType value) { return NameOf(kSFXNames, value); }
std::string_view ToString(MusicType value) { return NameOf(kMusicNames, value); }

}  // namespace linefall
