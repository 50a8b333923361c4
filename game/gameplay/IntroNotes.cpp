/*
 * Finds a level's note by a linear search through the entries.
 */
#include "game/gameplay/IntroNotes.h"

#include "platform/object/Field.h"

namespace linefall {

void IntroNoteEntry::Fields(lf::FieldVisitor& v) {
  v("level", level, {1, 60});
  v("text", text);
}

std::string IntroNotes::For(int index) const {
  for (const IntroNoteEntry& note : notes) {
    // Entries count from 1, so index 0 matches level 1; the first match wins.
    if (note.level == index + 1) return note.text;
  }
  return {};
}

void IntroNotes::Fields(lf::FieldVisitor& v) { v("notes", notes); }

}  // namespace linefall
