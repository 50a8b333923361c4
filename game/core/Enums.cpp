#include "game/core/Enums.h"

#include <array>

namespace linefall {
namespace {

constexpr std::array<std::string_view, kSceneNameCount> kSceneNames = {
    "SplashScene", "Home", "LevelSelection", "Shop", "GamePlay"};
constexpr std::array<std::string_view, kSFXTypeCount> kSFXNames = {
    "BallHit",    "ButtonClick",    "GameWin",    "StarCollect", "TargetCollect",
    "StrokeKept", "StrokeRejected", "BallMissed", "LevelLocked"};
constexpr std::array<std::string_view, kMusicTypeCount> kMusicNames = {"Music_1", "Music_2"};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string_view ToString(SceneName value) { return NameOf(kSceneNames, value); }
std::string_view ToString(SFXType value) { return NameOf(kSFXNames, value); }
std::string_view ToString(MusicType value) { return NameOf(kMusicNames, value); }

std::optional<SceneName> SceneNameFromString(std::string_view text) {
  return ValueOf<SceneName>(kSceneNames, text);
}
std::optional<SFXType> SFXTypeFromString(std::string_view text) {
  return ValueOf<SFXType>(kSFXNames, text);
}
std::optional<MusicType> MusicTypeFromString(std::string_view text) {
  return ValueOf<MusicType>(kMusicNames, text);
}

}  // namespace linefall
