/*
 * Measures the nesting of raw text with a plain character scan, then hands text within the limit
 * to the JSON parser and turns its exceptions into an error text and an empty result.
 */
#include "platform/content/JsonText.h"

#include <algorithm>

namespace lf {

std::size_t JsonNesting(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
      }
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      // For [[1],[2]] depth runs 1, 2, 1, 2, 1, 0 and the result is 2.
      deepest = std::max(deepest, ++depth);
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      // A stray closing bracket must not take the unsigned depth below zero, where it would wrap
      // to a huge value.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view where,
                                            std::string& error) {
  if (JsonNesting(text) > kMaxJsonDepth) {
    error =
        std::string(where) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // At an unexpected end of input the parser's position can lie one past the text; the clamp
    // keeps the newline count inside it.
    std::size_t at = std::min<std::size_t>(e.byte, text.size());
    std::size_t line =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    error = std::string(where) + ":" + std::to_string(line) + ": malformed JSON (" + e.what() + ")";
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double, which the parser tells apart from malformed text.
    error = std::string(where) + ": malformed JSON (" + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace lf
