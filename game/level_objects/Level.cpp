/*
 * Finds the random stream an object should draw from by climbing its transforms to the nearest
 * Level, with the global stream as the fallback.
 */
#include "game/level_objects/Level.h"

#include "game/level_objects/Setborder.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"

namespace linefall {

void Level::Fields(lf::FieldVisitor& v) { v("borders", borders); }

lf::RandomStream& Level::StreamOf(const lf::GameObject& object) {
  // The climb starts at the object itself, so a Level's own object gets that level's stream.
  for (const lf::Transform* t = &object.transform(); t; t = t->Parent()) {
    if (Level* level = t->gameObject().GetComponent<Level>()) return level->random;
  }
  return lf::Random::Global();
}

}  // namespace linefall
