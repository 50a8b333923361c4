// What one run of the game remembers outside the store, from launch to quit: which level the
// gameplay screen plays, whether the home screen has made its entrance, whether the first
// level's lesson has been learned, and the sound effects asked for. It belongs to the world that
// runs the game, so an engine starts with a fresh run and a second engine keeps its own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/log/Recent.h"
#include "platform/object/World.h"

namespace linefall {

struct GameRun {
  // Sound effects kept for the state dump; the older ones are let go.
  static constexpr std::size_t kKeptSounds = 5000;

  static GameRun& Of(lf::World& world) { return world.State<GameRun>(); }

  // Zero-based index of the level the gameplay screen plays. Whoever opens the gameplay scene
  // sets it first; the screen takes it when it loads (a value that names no level is brought
  // into range there) and it then names the level being played.
  int level = 0;
  // Whether the home screen has been shown in this run.
  bool entryAnimationShown = false;
  // Whether a stroke has been kept during the first level's lesson.
  bool lessonLearned = false;
  // The effects asked for, by name, oldest first.
  lf::Recent<std::string> sounds{kKeptSounds};
};

}  // namespace linefall
