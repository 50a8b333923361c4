/*
 * Introduces the component types of the level objects, the board frame and the button effects to
 * the registry it is handed, in one call.
 */
#include "game/level_objects/LevelObjectTypes.h"

#include "game/level_objects/AdjustFOV.h"
#include "game/level_objects/BoardScaler.h"
#include "game/level_objects/BorderManager.h"
#include "game/level_objects/ButtonAnimation.h"
#include "game/level_objects/Conveyor.h"
#include "game/level_objects/Decorations.h"
#include "game/level_objects/FallingCrate.h"
#include "game/level_objects/Level.h"
#include "game/level_objects/OneWayPlatform.h"
#include "game/level_objects/Setborder.h"
#include "game/level_objects/Star.h"
#include "game/level_objects/Target.h"

namespace linefall {

// Types are listed one by one and nothing here discovers them, so a new component in these headers
// needs its own line. One header may bring several: Target.h supplies both Target and
// RevealTarget.
void RegisterLevelObjectTypes(lf::Registry& r) {
  r.Component<Star>();
  r.Component<Target>();
  r.Component<RevealTarget>();
  r.Component<RandomMove>();
  r.Component<RotateScript>();
  r.Component<waveMoveGeneration>();
  r.Component<Cloud>();
  r.Component<TrignometricScale>();
  r.Component<FallingCrate>();
  r.Component<Conveyor>();
  r.Component<OneWayPlatform>();
  r.Component<Level>();
  r.Component<Setborder>();
  r.Component<BorderManager>();
  r.Component<BoardScaler>();
  r.Component<AdjustFOV>();
  r.Component<ButtonAnimation>();
  r.Component<buttonAnim>();
  r.Component<Draw>();
  r.Component<GameEvents>();
}

}  // namespace linefall
