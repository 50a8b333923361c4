// The screen: a window with an accelerated renderer, or a headless offscreen one that draws the
// same frame for screenshots. Draws the world through the main camera, then the canvases.
#pragma once

#include <filesystem>
#include <string>

#include <optional>

#include "platform/math/Math.h"

namespace lf {

class Input;
class World;

// A world point in screen pixels through the scene's main camera (for the harness).
std::optional<Vector2> MainCameraWorldToScreen(Vector3 world, std::string& why);

class Video {
 public:
  struct Options {
    bool headless = true;
    int width = 1080;
    int height = 1920;
    std::string title = "Linefall";
  };

  explicit Video(Options options);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Window events into input; false once the player has closed the window.
  bool PollEvents(Input& input);

  int Width() const { return options_.width; }
  int Height() const { return options_.height; }
  bool Headless() const { return options_.headless; }

  // A window draws every frame; a headless run only when a picture is wanted.
  void Draw(World& world, bool pictureWanted);
  // Writes the last drawn frame as a PNG; false (with an error line) on failure.
  bool SavePng(const std::filesystem::path& file);

  static Video& Current();

 private:
  Options options_;
};

}  // namespace lf
