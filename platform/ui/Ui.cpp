#include "platform/ui/Ui.h"

#include <cassert>

#include "platform/engine/Engine.h"

namespace lf {
namespace {
Ui* current = nullptr;
}

Ui::Ui(World& world, Input& input, Video& video) : world_(world), input_(input), video_(video) {
  current = this;
}

Ui::~Ui() {
  if (current == this) current = nullptr;
}

Ui& Ui::Current() {
  assert(current && "no interface: the engine is not running");
  return *current;
}

void Ui::RoutePointer() {}

void Ui::Draw(Painter&) {}

std::optional<Vector2> Ui::PressPoint(const std::string& handler, int, bool, std::string& why) {
  why = "no button for " + handler + " on screen";
  return std::nullopt;
}

void RegisterUiTypes() {}

}  // namespace lf
