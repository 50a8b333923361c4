// JSON text that comes from outside the program (content, settings, remote answers): parsed
// without exceptions, strictly (a member named twice is refused, not "last one wins"), and
// within limits. Walking, copying and printing a value recurse once per level, so nesting is
// always bounded; content also bounds its arrays, strings and values, so that a file's cost in
// memory is refused while it is parsed rather than found once it is built.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lf {

struct JsonLimits {
  std::size_t depth = 64;
  std::size_t arrayItems = std::numeric_limits<std::size_t>::max();
  std::size_t stringBytes = std::numeric_limits<std::size_t>::max();  // member names as well
  std::size_t values = std::numeric_limits<std::size_t>::max();       // in the whole document
};

// What the game's content stays far inside: its largest file is about 21 KB, its longest array
// 60 items, its longest string 67 bytes and its largest document about 1,300 values.
inline constexpr std::size_t kMaxContentFileBytes = 1 << 20;
inline constexpr JsonLimits kContentJsonLimits{
    .depth = 64, .arrayItems = 4096, .stringBytes = 1024, .values = 65536};

// The value of `text`, or nothing with `error` saying what is wrong, after `where` (a file
// name): "where:LINE: malformed JSON (...)", "where: nested deeper than 64 levels",
// "where#/pointer: an array of more than 4096 items", "where#/a: the member 'a' appears twice".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view where,
                                            std::string& error, const JsonLimits& limits = {});

// `text` as an error message may quote it: whole when short, else its first bytes (never
// cutting a UTF-8 character), "…" and its length, so that a huge input is never echoed whole.
std::string Excerpt(std::string_view text, std::size_t most = 64);

// A number as an error message shows it: the shortest of "0.5", "3600", "1e+30".
std::string NumberText(double v);

}  // namespace lf
