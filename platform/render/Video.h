// The screen: a window with an accelerated renderer, or a headless offscreen one that draws the
// same frame for screenshots. Draws the frame it is handed: the world through its camera, between
// the canvases behind it and those over it.
//
// Headless, the renderer is made at the first frame that is drawn: SDL's "offscreen" video
// driver with an accelerated (OpenGL, on Mesa) renderer when it works, else SDL's software
// renderer on a surface (also chosen with SDL_RENDER_DRIVER=software). When neither can be
// made, frames are not drawn and SavePng fails; the game runs on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace lf {

class Camera;
class Executor;
class Input;
class Painter;
class PictureDecoder;
class Renderer;
class Sprite;

// What one frame shows, gathered by whoever runs the frame: the screen draws this and looks
// nothing up itself.
struct FrameContext {
  // The camera the world is seen through; none draws no world, over black.
  const Camera* camera = nullptr;
  // The world's renderers, back to front.
  std::vector<Renderer*> renderers;
  // Draws the canvases of one side of the world: those behind it (true), then those over it.
  std::function<void(Painter&, bool behindWorld)> canvases;
  double now = 0;         // game time, seconds
  double sceneStart = 0;  // the game time the scene on screen began at
};

// A world point in screen pixels through the scene's main camera (for the harness).
std::optional<Vector2> MainCameraWorldToScreen(Vector3 world, std::string& why);

class Video {
 public:
  struct Options {
    bool headless = true;
    int width = 1080;  // a window's size is in points: on a dense screen it has more pixels
    int height = 1920;
    std::string title = "Linefall";
    Executor* executor = nullptr;  // where pictures decode (see Executor::Choose)
  };

  explicit Video(Options options);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Window events into input; false once the player has closed the window (or there is none).
  bool PollEvents(Input& input);
  // Whether the window went to the background (true) or came back (false) since the last call.
  std::optional<bool> TakePauseChange() { return std::exchange(pauseChange_, std::nullopt); }

  // The drawable size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Headless() const { return options_.headless; }

  // A window draws a frame when it shows something else than the last one (and once more after
  // the last change), never while hidden or minimised; a headless run only when a picture is
  // wanted. A picture is drawn whatever the frame shows. DrawsFrame says whether this frame is
  // drawn, so that what it shows need only be gathered when it is.
  bool DrawsFrame(bool pictureWanted);
  void Draw(const FrameContext& context, bool pictureWanted);
  // Frames drawn and shown since the renderer was made.
  std::size_t FramesDrawn() const { return framesDrawn_; }
  // The pixels the last frame drawn filled: a window that keeps its contents draws only where
  // a frame changed.
  std::size_t LastFramePixels() const { return lastPixels_; }
  // What the last frame drawn cost in fill, in screens: the pixels its draws filled (a clear,
  // each copy and triangle within its clip, a picture's copy to the window) over the screen's.
  double LastFramePaint() const { return lastPaint_; }
  // The most of any frame drawn since the scene on screen began.
  double MostFramePaint() const { return mostPaint_; }
  // Starts decoding these sprites' pictures off the main thread (a window's scene, before its
  // first frame); a headless run decodes as it draws.
  // `scale`: about how large they will be shown, against the reference screen.
  void Prefetch(const std::vector<const Sprite*>& sprites, float scale);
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
  // The running engine's video, or none outside one.
  static Video* Active();

 private:
  struct Backend;
  Backend* Ready();
  void Resized();

  Options options_;
  int width_, height_;
  bool neverSleep_ = false;
  std::size_t framesDrawn_ = 0;
  std::size_t lastPixels_ = 0;
  double lastPaint_ = 0, mostPaint_ = 0;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Executor> ownExecutor_;
  std::unique_ptr<PictureDecoder> decoded_;
  std::optional<bool> pauseChange_;
};

}  // namespace lf
