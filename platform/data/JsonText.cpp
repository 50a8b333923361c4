/*
 * Parses JSON into a tree through parser events, so that limits and repeated members are checked
 * as the text is read. ParseJsonText hands a Builder to the parser; each event goes through Put,
 * Open or Close, which grow the tree at the innermost open container. A handler that returns false
 * stops the parse, and the first error recorded is the one reported. The helpers at the end shape
 * text for error messages.
 */
#include "platform/data/JsonText.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace lf {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, refusing at the first event past a limit, so
// that nothing beyond it is ever built.
class Builder {
 public:
  // Keeps views and a reference, not copies, so the text, the name and the limits must outlive the
  // builder.
  Builder(std::string_view text, std::string_view where, const JsonLimits& limits)
      : text_(text), where_(where), limits_(limits) {}

  Json root;
  std::string error;

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(Json::number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v) != nullptr; }
  bool string(Json::string_t& v) {
    if (v.size() > limits_.stringBytes) {
      return Fail(At() + ": a string longer than " + std::to_string(limits_.stringBytes) +
                  " bytes");
    }
    return Put(std::move(v)) != nullptr;
  }
  bool binary(Json::binary_t&) {
    return Fail(std::string(where_) + ": binary values are not JSON");
  }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& name) {
    // Stored before the checks because At() reads key_ to name the member in the message.
    key_ = std::move(name);
    if (key_.size() > limits_.stringBytes) {
      return Fail(At() + ": a member name longer than " + std::to_string(limits_.stringBytes) +
                  " bytes");
    }
    // Put assigns through top[key_], which would silently replace an earlier value, so a repeat
    // has to be caught here.
    if (open_.back().value->contains(key_)) {
      return Fail(At() + ": the member '" + Excerpt(key_) + "' appears twice");
    }
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // The parser's message quotes the token it stopped at, which may be a whole huge string.
    const std::string what = Excerpt(e.what(), 240);
    if (e.id == 406) {
      // A number too large for a double, which the parser tells apart from malformed text.
      return Fail(std::string(where_) + ": malformed JSON (" + what + ")");
    }
    const std::size_t at = std::min(position, text_.size());
    const auto line =
        1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
    return Fail(std::string(where_) + ":" + std::to_string(line) + ": malformed JSON (" + what +
                ")");
  }

 private:
  // An open container. The pointer into the tree stays valid because values are added only to the
  // innermost container, so an array cannot reallocate while one of its items is open.
  struct Level {
    Json* value;
    std::string name;  // the member name or index it has in its parent
  };

  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  // "where#/pointer" of the value about to be put.
  std::string At() const {
    // The root has no name, so the loop starts at 1; the last part is the index or member about to
    // be filled. For the third item of the array in {"a": [1, 2, 3]} the result is "#/a/2".
    std::string pointer;
    auto add = [&pointer](std::string_view part) {
      pointer += '/';
      for (char ch : Excerpt(part))
        pointer += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
    };
    for (std::size_t i = 1; i < open_.size(); ++i) add(open_[i].name);
    if (!open_.empty()) {
      const Json& top = *open_.back().value;
      add(top.is_array() ? std::to_string(top.size()) : key_);
    }
    return std::string(where_) + "#" + pointer;
  }

  Json* Put(Json value) {
    // Containers count as values and member names do not: {"a": [1, 2]} counts 4.
    if (++values_ > limits_.values) {
      Fail(std::string(where_) + ": more than " + std::to_string(limits_.values) + " values");
      return nullptr;
    }
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& top = *open_.back().value;
    if (!top.is_array()) return &(top[key_] = std::move(value));
    if (top.size() >= limits_.arrayItems) {
      Fail(At() + ": an array of more than " + std::to_string(limits_.arrayItems) + " items");
      return nullptr;
    }
    top.push_back(std::move(value));
    return &top.back();
  }

  // Starts an object or array and makes it the innermost one. With a depth of 64, the 65th nested
  // container is refused.
  bool Open(Json empty) {
    if (open_.size() >= limits_.depth) {
      return Fail(std::string(where_) + ": nested deeper than " + std::to_string(limits_.depth) +
                  " levels");
    }
    // Taken before Put, which adds the container to its parent and so changes the size used as its
    // index.
    std::string name;
    if (!open_.empty()) {
      const Json& top = *open_.back().value;
      name = top.is_array() ? std::to_string(top.size()) : key_;
    }
    Json* made = Put(std::move(empty));
    if (!made) return false;
    open_.push_back({made, std::move(name)});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  std::string_view where_;
  const JsonLimits& limits_;
  std::vector<Level> open_;
  std::string key_;
  std::size_t values_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view where,
                                            std::string& error, const JsonLimits& limits) {
  Builder builder(text, where, limits);
  // The two flags make text after the first value an error and comments malformed.
  if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true, false) ||
      !builder.error.empty()) {
    error = builder.error.empty() ? std::string(where) + ": malformed JSON" : builder.error;
    return std::nullopt;
  }
  // The move is needed: root is a member, so returning it plainly would copy the whole tree.
  return std::move(builder.root);
}

std::string NumberText(double v) {
  // A stream's default format keeps six significant digits, so 1234567 becomes 1.23457e+06.
  std::ostringstream text;
  text << v;
  return text.str();
}

std::string Excerpt(std::string_view text, std::size_t most) {
  if (text.size() <= most) return std::string(text);
  // text[cut] is the first byte dropped. If byte 64 is the second byte of a character, the cut
  // moves back to 63 and the whole character goes. The limit covers the quoted bytes only, not the
  // suffix.
  std::size_t cut = most;
  // Back to the start of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace lf
