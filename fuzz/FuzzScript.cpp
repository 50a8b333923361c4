// The harness script parser on any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(linefall::fuzz::Text(data, size));
  std::string error;
  auto script = lf::ParseScript(text, "fuzz", "/base", error);
  if (!script) return 0;
  // What the parser lets through is finite and in order, or a run could never end.
  double previous = 0;
  for (const auto& step : script->steps) {
    for (double v : {step.time, step.x1, step.y1, step.x2, step.y2, step.seconds}) {
      if (!std::isfinite(v)) std::abort();
    }
    if (step.time + 1e-6 < previous) std::abort();
    previous = step.time;
  }
  return 0;
}
