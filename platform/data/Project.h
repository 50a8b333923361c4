// Project settings shared by every scene: the names of the 32 physics layers, which layers
// collide with which, and the sorting layers of rendering (content/project.json).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

struct ProjectSettings {
  static constexpr int kLayers = 32;

  std::array<std::string, kLayers> layers;
  // Row i holds the layers that layer i collides with (symmetric).
  std::array<std::uint32_t, kLayers> collides;
  // Back to front; a renderer names one of these.
  std::vector<std::string> sortingLayers = {"Default"};
  std::array<float, 2> gravity = {0.0f, -9.81f};
  // The build's list of scenes: a scene's index is its position here.
  std::vector<std::string> scenes;

  ProjectSettings();

  std::optional<int> LayerIndex(std::string_view name) const;
  std::optional<int> SortingLayerIndex(std::string_view name) const;
  bool Collide(int a, int b) const { return (collides[a] >> b) & 1u; }

  // Reads the file; on a problem returns the defaults and sets `error`.
  static ProjectSettings Load(const std::filesystem::path& file, std::string& error);

  // The settings of the running game (the defaults until the engine loads them).
  static ProjectSettings& Current();
};

}  // namespace lf
