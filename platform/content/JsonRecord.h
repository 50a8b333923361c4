// Plain records from JSON text that comes from outside (remote configuration): keys match the
// record's field names exactly, unknown keys are ignored, an absent key leaves its field's
// default, and text that is not a JSON object gives the record's defaults with an error line.
// Never throws.
#pragma once

#include <string>
#include <string_view>

#include "platform/content/Field.h"

namespace lf {

namespace detail {
// Reads the members of `text` that the visited fields name; false when `text` is malformed.
bool ReadJsonRecord(std::string_view text, std::string_view what,
                    const std::function<void(FieldVisitor&)>& visitFields);
}  // namespace detail

template <class T>
T RecordFromJson(std::string_view text, std::string_view what) {
  T record{};
  T parsed{};
  if (detail::ReadJsonRecord(text, what, [&parsed](FieldVisitor& v) { parsed.Fields(v); })) {
    record = std::move(parsed);
  }
  return record;
}

}  // namespace lf
