// Automation scripts: one timed step a line, "at T STEP" or "after D STEP"; '#' starts a comment.
// Parsing checks everything it can before the run starts, so a malformed script fails at once
// with the line that is wrong.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lf {

struct ScriptStep {
  enum class Kind {
    Down,
    Move,
    Up,
    Tap,
    Drag,
    DragWorld,
    Press,
    PressName,
    DownOn,
    KeyBack,
    Pause,
    Resume,
    Network,
    Message,
    StoreSet,
    Screenshot,
    Dump,
    Quit
  };
  Kind kind;
  double time = 0;   // game time since launch at which the step starts
  int line = 0;      // in the script file, for messages
  std::string text;  // the line itself
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double seconds = 0;  // drag: length; key back: how long (0: one frame)
  int index = 0;       // press, down-on: which of the matching buttons
  bool on = false;     // network
  std::string a,
      b;  // press or down-on handler, press-name name; message sender and id; store key and value
  std::filesystem::path file;
};

struct Script {
  std::vector<ScriptStep> steps;
};

// Parses `text`; relative file names are taken from `baseDir`. On failure returns nothing and
// sets `error` to "script:LINE: what is wrong".
std::optional<Script> ParseScript(const std::string& text, const std::string& name,
                                  const std::filesystem::path& baseDir, std::string& error);

}  // namespace lf
