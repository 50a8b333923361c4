// The automation harness: carries out a script frame by frame through the same paths a player
// uses (pointer and back key through Input), and writes screenshots and state dumps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Script.h"
#include "platform/automation/StateDump.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace lf {

// What the harness asks of parts it does not own. A hook that is missing, or that answers with
// an error, makes its step one that cannot be carried out.
struct AutomationHooks {
  // World point to screen pixels through the main camera of the moment.
  std::function<std::optional<Vector2>(Vector3 world, std::string& why)> worldToScreen;
  // The centre of the visible, pressable button bound to `handler` (or named so, when byName),
  // the index-th in hierarchy order, if nothing covers it.
  std::function<std::optional<Vector2>(const std::string& handler, int index, bool byName,
                                       std::string& why)>
      pressPoint;
  std::function<bool(bool online, std::string& why)> network;
  std::function<bool(const std::string& from, const std::string& id, std::string& why)> message;
  std::vector<DumpSection> dumpSections;
};

class Automation final : public FrameObserver {
 public:
  Automation(Engine& engine, Script script, AutomationHooks hooks);

  void BeforeFrame() override;
  bool WantsPicture() override;
  void AfterDraw() override;

  // Every step has been carried out and every gesture has ended.
  bool Finished() const;
  // A step could not be carried out: the message names the script line.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  struct Drag {
    double start, seconds;
    Vector2 from, to;
    bool downSent = false;
    bool atEnd = false;
  };

  void Begin(const ScriptStep& step);
  void Fail(const ScriptStep& step, const std::string& why);
  bool Press(const ScriptStep& step);

  Engine& engine_;
  Script script_;
  AutomationHooks hooks_;
  std::size_t next_ = 0;
  std::vector<Drag> drags_;
  std::optional<std::uint64_t> upAfterFrame_;    // tap: up in the frame after this one
  std::optional<double> backUntil_;              // key back held until this time
  std::optional<std::uint64_t> backAfterFrame_;  // key back held for one frame
  std::vector<const ScriptStep*> outputs_;       // screenshots and dumps of this frame
  std::optional<std::string> failure_;
};

}  // namespace lf
