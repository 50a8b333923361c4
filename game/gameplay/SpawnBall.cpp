/*
 * Runs an endless routine from the first frame: it places a copy at once, then waits kInterval
 * before the next.
 */
#include "game/gameplay/SpawnBall.h"

#include "game/level_objects/Level.h"

#include "platform/object/Field.h"

namespace linefall {

void SpawnBall::Fields(lf::FieldVisitor& v) { v("Balls", Balls); }

lf::Routine SpawnBall::Spawn() {
  for (;;) {
    if (Balls) {
      lf::GameObject& copy = gameObject().world()->Instantiate(Balls->Root());
      // Drawn only when a copy is made, so an unset template uses no numbers.
      int k = Level::StreamOf(gameObject()).Range(-10, 10);
      copy.transform().Position(transform().Position() + lf::Vector3(static_cast<float>(k), 0, 0));
    }
    co_await lf::Seconds(kInterval);
  }
}

}  // namespace linefall
