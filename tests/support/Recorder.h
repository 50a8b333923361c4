// A component that writes down the moments it is called at, for tests of the frame order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"

namespace lf::test {

class Recorder final : public Behaviour {
  LF_COMPONENT(Recorder)

 public:
  static inline std::vector<std::string>* journal = nullptr;

  // Entries are "<object name>.<moment>".
  std::string label;
  Ref<GameObject> other;
  int count = 0;
  // Runs inside EveryFrame, after the entry is written.
  std::function<void(Recorder&)> onEveryFrame;
  std::function<void(Recorder&)> onFirstFrame;

  void Fields(FieldVisitor& v) override {
    v("label", label);
    v("other", other);
    v("count", count);
  }

 private:
  void Note(const char* moment) {
    if (journal) journal->push_back(gameObject().Name() + "." + moment);
  }
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnDeactivate() override { Note("deactivate"); }
  void FirstFrame() override {
    Note("first");
    if (onFirstFrame) onFirstFrame(*this);
  }
  void EveryFrame() override {
    Note("every");
    if (onEveryFrame) onEveryFrame(*this);
  }
  void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
};

}  // namespace lf::test
