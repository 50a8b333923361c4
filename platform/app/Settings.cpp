/*
 * Holds the settings in one flat map from dotted name to JSON value, filled with defaults by the
 * constructor. Load reads a file and passes its object to Take, which overwrites the members it
 * accepts and sorts the others into three lists for the log. The typed getters all read through
 * Value. Current gives the thread's installed settings or, without any, a set of defaults
 * belonging to that thread.
 */
#include "platform/app/Settings.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/app/BuildInfo.h"
#include "platform/data/JsonText.h"
#include "platform/data/LocalFile.h"
#include "platform/log/Log.h"

namespace lf {
namespace {
thread_local Settings* currentSettings = nullptr;
// Unknown members named in the error line; the rest are counted.
constexpr std::size_t kUnknownNamed = 5;
// A settings file is a few hundred bytes; this is ample for every address and key, and still
// takes a file of stray keys that is worth one error line.
constexpr std::size_t kMaxSettingsBytes = 4 << 20;

// Both ends are allowed: 3600 is accepted for ads.loadSeconds and 3601 is not.
struct Range {
  std::string_view name;
  double least, most;
};
// Seconds of advert simulation stay within an hour (the pacing within a day), and the first win
// with interstitials is counted from 1.
constexpr Range kRanges[] = {
    {"ads.loadSeconds", 0, 3600},
    {"ads.interstitialSeconds", 0, 3600},
    {"ads.rewardedSeconds", 0, 3600},
    {"ads.interstitialFirstWin", 1, 1e6},
    {"ads.interstitialPacingSeconds", 0, 86400},
};

const Range* RangeOf(std::string_view name) {
  for (const Range& r : kRanges) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

// This list decides what a file may set: Take accepts no name that is absent from the map, and
// checks a new value's type against the one held here.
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
      {"ads.interstitialFirstWin", 5.0},
      {"ads.interstitialPacingSeconds", 90.0},
      {"ads.houseLink", "https://play.google.com/store/apps/details?id=com.linefall.dotfall"},
  };
}

void Settings::Load(const std::filesystem::path& file, bool mustExist) {
  LocalFileError error;
  const std::optional<std::string> text = ReadLocalFile(file, kMaxSettingsBytes, error);
  if (!text) {
    // A missing file may pass quietly when it is optional; every other fault is reported even
    // then.
    if (mustExist || error.fault != LocalFileFault::kMissing) {
      Log::Error("Settings file " + file.string() + " " + error.why + "; using defaults");
    }
    return;
  }
  std::string why;
  auto j = ParseJsonText(*text, file.string(), why);
  // Valid JSON of another kind, such as an array, also ends here, but without a parser message to
  // add.
  if (!j || !j->is_object()) {
    Log::Error("Settings file " + file.string() + " is not a JSON object" +
               (j ? std::string() : " (" + why + ")") + "; using defaults");
    return;
  }
  std::vector<std::string> unknown, wrongType, outOfRange;
  // Accepted members take effect even when others in the same file are rejected.
  Take("", *j, unknown, wrongType, outOfRange);
  const std::string prefix = "Settings file " + file.string() + ": ";
  ReportUnknown(prefix, unknown);
  for (const auto& name : wrongType) {
    Log::Error(prefix + "'" + name + "' has the wrong type; default kept");
  }
  for (const auto& line : outOfRange) Log::Error(prefix + line + "; default kept");
}

void Settings::ReportUnknown(const std::string& prefix, const std::vector<std::string>& unknown) {
  if (unknown.empty()) return;
  // One line for them all: a file of a million stray keys must not flood the log.
  std::string names;
  // With seven unknown names, five are quoted and the line goes on with "and 2 more".
  for (std::size_t i = 0; i < std::min(unknown.size(), kUnknownNamed); ++i) {
    names += (i ? ", '" : "'") + Excerpt(unknown[i]) + "'";
  }
  if (unknown.size() > kUnknownNamed) {
    names += " and " + std::to_string(unknown.size() - kUnknownNamed) + " more";
  }
  Log::Error(prefix + "unknown setting" + (unknown.size() == 1 ? " " : "s ") + names + " ignored");
}

void Settings::Take(const std::string& prefix, const nlohmann::json& object,
                    std::vector<std::string>& unknown, std::vector<std::string>& wrongType,
                    std::vector<std::string>& outOfRange) {
  for (const auto& [key, value] : object.items()) {
    std::string name = prefix + key;
    auto known = values_.find(name);
    // An object under an unknown name is taken as a group: for {"ads": {"fill": false}}, "ads" is
    // not in the map, so the call repeats with the prefix "ads." and finds "ads.fill". The flat
    // key "ads.fill" reaches the same member.
    if (known == values_.end() && value.is_object()) {
      Take(name + ".", value, unknown, wrongType, outOfRange);
      continue;
    }
    if (known == values_.end()) {
      unknown.push_back(std::move(name));
      continue;
    }
    // The JSON library has separate types for integers and floating-point numbers, so 90 in a file
    // differs in type from the default 90.0. The second test lets any number replace a number.
    if (known->second.type() != value.type() && !(known->second.is_number() && value.is_number())) {
      wrongType.push_back(std::move(name));
      continue;
    }
    const Range* r = RangeOf(name);
    if (r && !(value.get<double>() >= r->least && value.get<double>() <= r->most)) {
      outOfRange.push_back("'" + name + "' is " + NumberText(value.get<double>()) + ", outside " +
                           NumberText(r->least) + " to " + NumberText(r->most));
      continue;
    }
    known->second = value;
  }
}

void Settings::Set(std::string_view name, nlohmann::json value) {
  values_[std::string(name)] = std::move(value);
}

// The name must already be in the map. The reference is to the stored value itself, so a later Set
// or Load of that member changes what it shows.
const nlohmann::json& Settings::Value(std::string_view name) const {
  auto it = values_.find(name);
  assert(it != values_.end() && "unknown setting");
  return it->second;
}

// A member of another type reads as an empty string instead of throwing; Number and Bool likewise
// fall back to 0 and false.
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

// Changes made to the fallback stay on the calling thread and are hidden while other settings are
// installed.
Settings& Settings::Current() {
  static thread_local Settings defaults;
  return currentSettings ? *currentSettings : defaults;
}

// Only the pointer is kept, so the settings must outlive their use here; null brings back the
// thread's defaults.
void Settings::SetCurrent(Settings* settings) { currentSettings = settings; }

}  // namespace lf
