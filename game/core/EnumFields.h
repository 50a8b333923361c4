// The shared enumerations' names for content and the state dump.
#pragma once

#include "game/core/Enums.h"
#include "platform/object/Field.h"

LF_ENUM_NAMES(linefall::SceneName, "SplashScene", "Home", "LevelSelection", "Shop", "GamePlay");
LF_ENUM_NAMES(linefall::SFXType, "BallHit", "ButtonClick", "GameWin", "StarCollect",
              "TargetCollect", "StrokeKept", "StrokeRejected", "BallMissed", "LevelLocked");
LF_ENUM_NAMES(linefall::MusicType, "Music_1", "Music_2");
