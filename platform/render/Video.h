// The screen: a window with an accelerated renderer, or a headless offscreen one that draws the
// same frame for screenshots. Draws the world through the main camera, then the canvases.
//
// Headless, the renderer is made at the first frame that is drawn: SDL's "offscreen" video
// driver with an accelerated (OpenGL, on Mesa) renderer when it works, else SDL's software
// renderer on a surface (also chosen with SDL_RENDER_DRIVER=software). When neither can be
// made, frames are not drawn and SavePng fails; the game runs on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
    int width = 1080;  // a window's size is in points: on a dense screen it has more pixels
    int height = 1920;
    std::string title = "Linefall";
  };

  explicit Video(Options options);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Window events into input; false once the player has closed the window (or there is none).
  bool PollEvents(Input& input);

  // The drawable size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Headless() const { return options_.headless; }

  // A window draws every frame; a headless run only when a picture is wanted. Trails record
  // their positions either way.
  void Draw(World& world, bool pictureWanted);
  // Writes the last drawn frame as a PNG; false (with an error line) on failure.
  bool SavePng(const std::filesystem::path& file);
  // Waits until the last drawn frame is complete (drawing may run behind the calls that made
  // it), so that timing a frame times all of its work.
  void Finish();

  void NeverSleep(bool value);
  bool NeverSleep() const { return neverSleep_; }

  // The SDL renderer that draws ("opengl", "software", ...), or "none"; headless, this makes
  // the renderer if no frame has been drawn yet.
  std::string RendererName();

  // Sprite textures read from files, and draws served by a texture already loaded.
  std::size_t TextureLoads() const;
  std::size_t TextureHits() const;
  // Texts rendered (once per change of a text, not per frame).
  std::size_t TextRenders() const;

  static Video& Current();

 private:
  struct Backend;
  Backend* Ready();
  void Resized();

  Options options_;
  int width_, height_;
  bool neverSleep_ = false;
  std::unique_ptr<Backend> backend_;
};

}  // namespace lf
