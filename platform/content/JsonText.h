// JSON text that comes from outside the program (content, settings, remote answers): parsed
// without exceptions and refused when nested deeper than the game ever writes, since walking,
// copying and printing a value recurse once per level.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lf {

inline constexpr std::size_t kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count).
std::size_t JsonNesting(std::string_view text);

// The value of `text`, or nothing with `error` saying what is wrong, after `where` (a file
// name): "where:LINE: malformed JSON (...)" or "where: nested deeper than 64 levels".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view where,
                                            std::string& error);

}  // namespace lf
