// Game time: the frame's duration, the time since launch and since the scene was loaded, all on
// scaled game time. A headless run advances by a fixed step per frame, never by the wall clock.
#pragma once

#include <cstdint>

namespace lf {

// Frame times are sums of float steps: a moment this close to a due time counts as reached.
inline constexpr double kTimeEpsilon = 1e-6;

class Clock {
 public:
  // Starts the next frame, `delta` seconds after the previous one. A run of fixed steps counts
  // its time as the frames since it began times the step, so that it does not drift by rounding.
  void Advance(double delta);
  void AdvanceFixed(double step);
  void SceneLoaded() { sceneStart_ = now_; }

  double Now() const { return now_; }
  double Delta() const { return delta_; }
  double SinceSceneLoad() const { return now_ - sceneStart_; }
  double SceneStart() const { return sceneStart_; }
  std::uint64_t Frame() const { return frame_; }

  static Clock& Current();
  static void SetCurrent(Clock* clock);

 private:
  double now_ = 0;
  double delta_ = 0;
  double sceneStart_ = 0;
  std::uint64_t frame_ = 0;
  double fixedFrom_ = 0;           // when the run of fixed steps began
  std::uint64_t fixedFrames_ = 0;  // its frames since
  bool begun_ = false;
};

// What game code reads.
struct Time {
  static float DeltaTime() { return static_cast<float>(Clock::Current().Delta()); }
  static double Now() { return Clock::Current().Now(); }
  static float SinceSceneLoad() { return static_cast<float>(Clock::Current().SinceSceneLoad()); }
  static std::uint64_t FrameCount() { return Clock::Current().Frame(); }
};

}  // namespace lf
