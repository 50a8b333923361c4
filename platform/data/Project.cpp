/*
 * Reads the project settings from JSON over built-in defaults and looks up layers by name. Load
 * goes from file to text to parsed value to fields, and any problem on the way gives the defaults
 * and an error message. Current holds one settings object per thread, which starts as the defaults
 * and can be assigned.
 */
#include "platform/data/Project.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/JsonText.h"
#include "platform/data/LocalFile.h"

namespace lf {
namespace {
// World units per second squared; beyond this no body stays in the field for a frame.
constexpr double kMaxGravity = 1e4;
}  // namespace

ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  // Every layer collides with every other, and with itself, until "ignore" clears bits.
  collides.fill(0xFFFFFFFFu);
}

std::optional<int> ProjectSettings::LayerIndex(std::string_view name) const {
  for (int i = 0; i < kLayers; ++i) {
    // Unused slots have empty names; skipping them keeps a lookup of "" from matching one.
    if (!layers[i].empty() && layers[i] == name) return i;
  }
  return std::nullopt;
}

std::optional<int> ProjectSettings::SortingLayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < sortingLayers.size(); ++i) {
    if (sortingLayers[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

// On success `error` is left as it was, so the caller should pass it in empty.
ProjectSettings ProjectSettings::Load(const std::filesystem::path& file, std::string& error) {
  ProjectSettings s;
  LocalFileError why;
  const std::optional<std::string> text = ReadLocalFile(file, kMaxContentFileBytes, why);
  if (!text) {
    error = file.string() + ": " + why.why;
    return s;
  }
  auto parsed = ParseJsonText(*text, file.string(), error, kContentJsonLimits);
  if (!parsed) return s;
  nlohmann::json& j = *parsed;
  if (!j.is_object()) {
    error = file.string() + ": not a JSON object";
    return s;
  }
  try {
    if (auto it = j.find("layers"); it != j.end()) {
      // For an array, items() gives the positions as keys, so a list of names works as well as
      // {"0": "Default"}.
      for (auto& [index, name] : it->items()) {
        int i = std::stoi(index);
        if (i < 0 || i >= kLayers) throw std::out_of_range("layer index " + index);
        s.layers[i] = name.get<std::string>();
      }
    }
    // "ignore": pairs of layer names that do not collide.
    if (auto it = j.find("ignore"); it != j.end()) {
      // Must follow "layers", whose names these pairs are looked up by.
      for (const auto& pair : *it) {
        auto a = s.LayerIndex(pair.at(0).get<std::string>());
        auto b = s.LayerIndex(pair.at(1).get<std::string>());
        if (!a || !b) throw std::out_of_range("unknown layer in " + Excerpt(pair.dump()));
        // Both rows are cleared to keep the table symmetric: for layers 1 and 3, row 1 becomes
        // 0xFFFFFFF7 and row 3 0xFFFFFFFD.
        s.collides[*a] &= ~(1u << *b);
        s.collides[*b] &= ~(1u << *a);
      }
    }
    if (auto it = j.find("sortingLayers"); it != j.end()) {
      // Replaces the default list rather than adding to it.
      s.sortingLayers = it->get<std::vector<std::string>>();
    }
    if (auto it = j.find("scenes"); it != j.end()) s.scenes = it->get<std::vector<std::string>>();
    if (auto it = j.find("gravity"); it != j.end()) {
      for (std::size_t i = 0; i < 2; ++i) {
        const double g = it->at(i).get<double>();
        // The bound is inclusive: -10000 passes and 10001 is refused.
        if (!(std::abs(g) <= kMaxGravity)) throw std::out_of_range("gravity " + it->dump());
        s.gravity[i] = static_cast<float>(g);
      }
    }
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    // Fresh defaults, because s may already be partly filled.
    return ProjectSettings{};
  }
  return s;
}

ProjectSettings& ProjectSettings::Current() {
  static thread_local ProjectSettings current;
  return current;
}

}  // namespace lf
