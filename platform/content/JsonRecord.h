// Plain records from JSON text that comes from outside (remote configuration): keys match the
// record's field names exactly, unknown keys are ignored and an absent key leaves its field's
// default. Text that is not a JSON object, or a present key whose value has the wrong type,
// refuses the whole record: no record, and `why` says what was refused. Never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/object/Field.h"

namespace lf {

namespace detail {
// Reads the members of `text` that the visited fields name; false, with the reason in `why`,
// when `text` is not a JSON object or a member has the wrong type.
bool ReadJsonRecord(std::string_view text, std::string_view what,
                    const std::function<void(FieldVisitor&)>& visitFields, std::string& why);
}  // namespace detail

template <class T>
std::optional<T> RecordFromJson(std::string_view text, std::string_view what, std::string& why) {
  T parsed{};
  if (!detail::ReadJsonRecord(
          text, what, [&parsed](FieldVisitor& v) { parsed.Fields(v); }, why)) {
    return std::nullopt;
  }
  return parsed;
}

}  // namespace lf
