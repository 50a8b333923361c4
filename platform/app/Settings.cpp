#include "platform/app/Settings.h"

#include <cassert>
#include <fstream>

#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"

namespace lf {
namespace {
Settings* current = nullptr;
}

Settings::Settings() {
  values_ = {
      {"remoteConfigUrl", ""},
      {"storeUrl", "https://play.google.com"},
      {"applicationIdentifier", build::kIdentifier},
      {"androidApiKey", ""},
      {"iOSApiKey", ""},
      {"otherPlatformApiKey", ""},
      {"ads.loadSeconds", 1.0},
      {"ads.fill", true},
      {"ads.interstitialSeconds", 3.0},
      {"ads.rewardedSeconds", 5.0},
  };
}

void Settings::Load(const std::filesystem::path& file, bool mustExist) {
  std::ifstream in(file);
  if (!in) {
    if (mustExist) Log::Error("Settings file " + file.string() + " cannot be read; using defaults");
    return;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Settings file " + file.string() + " is not a JSON object; using defaults");
    return;
  }
  Take("", j, file.string());
}

void Settings::Take(const std::string& prefix, const nlohmann::json& object,
                    const std::string& file) {
  for (const auto& [key, value] : object.items()) {
    std::string name = prefix + key;
    auto known = values_.find(name);
    if (known == values_.end() && value.is_object()) {
      Take(name + ".", value, file);
      continue;
    }
    if (known == values_.end()) {
      Log::Error("Settings file " + file + ": unknown setting '" + name + "' ignored");
      continue;
    }
    if (known->second.type() != value.type() && !(known->second.is_number() && value.is_number())) {
      Log::Error("Settings file " + file + ": '" + name + "' has the wrong type; default kept");
      continue;
    }
    known->second = value;
  }
}

void Settings::Set(std::string_view name, nlohmann::json value) {
  values_[std::string(name)] = std::move(value);
}

const nlohmann::json& Settings::Value(std::string_view name) const {
  auto it = values_.find(name);
  assert(it != values_.end() && "unknown setting");
  return it->second;
}

std::string Settings::String(std::string_view name) const {
  const auto& v = Value(name);
  return v.is_string() ? v.get<std::string>() : std::string{};
}

double Settings::Number(std::string_view name) const {
  const auto& v = Value(name);
  return v.is_number() ? v.get<double>() : 0.0;
}

bool Settings::Bool(std::string_view name) const {
  const auto& v = Value(name);
  return v.is_boolean() && v.get<bool>();
}

Settings& Settings::Current() {
  static Settings defaults;
  return current ? *current : defaults;
}

void Settings::SetCurrent(Settings* settings) { current = settings; }

}  // namespace lf
