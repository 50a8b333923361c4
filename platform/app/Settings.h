// Settings: what a player or a test sets without rebuilding (the remote-configuration address,
// the store address, the advert keys and the desktop advert simulation...). One JSON object;
// nested objects name their members with dots ({"ads": {"fill": false}} is "ads.fill").
// Every known member has a built-in default; an unknown one, one of the wrong type and a number
// outside its member's range are error lines, not fatal, and leave the default.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf {

class Settings {
 public:
  Settings();  // the built-in defaults

  // Reads the file over the defaults; a file that is missing or malformed leaves the defaults
  // (with an error line, except for a missing file when `mustExist` is false).
  void Load(const std::filesystem::path& file, bool mustExist);
  // Sets one member as if it came from the file (tests, the command line).
  void Set(std::string_view name, nlohmann::json value);

  std::string String(std::string_view name) const;
  double Number(std::string_view name) const;
  bool Bool(std::string_view name) const;

  static Settings& Current();
  static void SetCurrent(Settings* settings);

 private:
  const nlohmann::json& Value(std::string_view name) const;
  // Takes the known members of `object` whose values are of their type and in their range,
  // listing the others.
  void Take(const std::string& prefix, const nlohmann::json& object,
            std::vector<std::string>& unknown, std::vector<std::string>& wrongType,
            std::vector<std::string>& outOfRange);
  static void ReportUnknown(const std::string& prefix, const std::vector<std::string>& unknown);

  std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace lf
