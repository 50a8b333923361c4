#include "platform/app/StopRequest.h"

#include <atomic>

namespace lf {
namespace {

// One for the process: a signal is sent to the process, whichever engine it runs.
std::atomic<int> g_stop{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

}  // namespace

void RequestStop(int reason) { g_stop.store(reason, std::memory_order_relaxed); }

int StopRequested() { return g_stop.load(std::memory_order_relaxed); }

}  // namespace lf
