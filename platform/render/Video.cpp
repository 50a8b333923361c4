#include "platform/render/Video.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_egl.h>
#include <SDL2/SDL_image.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cassert>
#include <cstring>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlPainter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace lf {
namespace {

thread_local Video* currentVideo = nullptr;

// Whether what the renderer draws can be read back: a driver may create a renderer that draws
// nowhere (no usable GL context behind it).
bool DrawsForReal(SDL_Renderer* renderer, int width, int height) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != width || h != height) return false;
  SDL_SetRenderDrawColor(renderer, 12, 34, 56, 255);
  SDL_RenderClear(renderer);
  Uint8 pixel[3] = {};
  const SDL_Rect one{0, 0, 1, 1};
  if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB24, pixel, 3) != 0) return false;
  return pixel[0] == 12 && pixel[1] == 34 && pixel[2] == 56;
}

bool SoftwareAskedFor() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver && std::strcmp(driver, "software") == 0;
}

// Asks the window's EGL surface, when the renderer draws through one, to keep its contents from
// one frame to the next; true when it does. A window that keeps them need only draw again where
// a frame differs from the last.
bool KeepContents(SDL_Renderer* renderer) {
#if defined(__linux__)
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      (std::strcmp(info.name, "opengl") != 0 && std::strcmp(info.name, "opengles2") != 0)) {
    return false;
  }
  // Only when SDL has loaded EGL: a renderer on GLX has no such surface.
  void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!egl) return false;
  auto context = reinterpret_cast<PFNEGLGETCURRENTCONTEXTPROC>(dlsym(egl, "eglGetCurrentContext"));
  auto display = reinterpret_cast<PFNEGLGETCURRENTDISPLAYPROC>(dlsym(egl, "eglGetCurrentDisplay"));
  auto surface = reinterpret_cast<PFNEGLGETCURRENTSURFACEPROC>(dlsym(egl, "eglGetCurrentSurface"));
  auto set = reinterpret_cast<PFNEGLSURFACEATTRIBPROC>(dlsym(egl, "eglSurfaceAttrib"));
  auto query = reinterpret_cast<PFNEGLQUERYSURFACEPROC>(dlsym(egl, "eglQuerySurface"));
  bool kept = false;
  if (context && display && surface && set && query && context() != EGL_NO_CONTEXT) {
    const EGLDisplay d = display();
    const EGLSurface s = surface(EGL_DRAW);
    EGLint behaviour = 0;
    kept = s != EGL_NO_SURFACE && set(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
           query(d, s, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
  }
  dlclose(egl);
  return kept;
#else
  (void)renderer;
  return false;
#endif
}

// The whole pixels `area` touches, within the screen.
SDL_Rect PixelsOf(ScreenRect area, int width, int height) {
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(area.x + area.w)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(area.y + area.h)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

struct Video::Backend {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless software: what the renderer draws on
  SDL_Renderer* renderer = nullptr;
  // A window draws straight to the screen; a frame that is wanted as a picture is drawn here
  // first, so that it can still be read once shown. Made with the first such frame.
  SDL_Texture* frame = nullptr;
  std::unique_ptr<SdlPainter> painter;
  // A window's last frame shown and the one being made, to leave a frame that shows the same
  // undrawn. A frame is drawn once more after the last change (a text rendered while its size
  // moved is then rendered at its final size).
  FrameRecord shownFrame, nextFrame;
  bool settled = false;  // the frame on screen was drawn again with nothing changed
  // The window keeps its last frame (KeepContents): a frame draws only where it changed.
  bool keepsContents = false;
  std::optional<SDL_Rect> lastArea;  // what the last frame drew, when not the whole screen
  bool mustRedraw = true;            // the window's contents were lost or resized
  double lastSweep = 0;              // when the painter last let go of unshown pictures
  double sceneStart = 0;             // of the scene the last frame showed
  bool videoStarted = false;
  bool drawn = false;  // a frame has been drawn since the renderer (or its frame) was made
  bool shown = false;  // the window is on screen (from its first frame on)
  bool mouseHeld = false;
  std::optional<SDL_FingerID> finger;  // the touch that drives the pointer

  ~Backend() { Close(); }

  void Close() {
    painter.reset();
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    frame = nullptr;
    renderer = nullptr;
    window = nullptr;
    surface = nullptr;
    videoStarted = false;
  }

  bool OpenOffscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (videoStarted) window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && DrawsForReal(renderer, width, height)) return true;
    Close();
    return false;
  }

  bool OpenSoftware(int width, int height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) return true;
    Close();
    return false;
  }

  bool OpenWindow(const Options& options) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // On X11, a renderer through EGL starts sooner than through GLX (measured on Mesa: the
    // first frame comes about 40 ms earlier); SDL falls back by itself where EGL is missing.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (videoStarted) {
      window = SDL_CreateWindow(
          options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    }
    if (window) {
      renderer = SDL_CreateRenderer(
          window, -1,
          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (renderer) {
      keepsContents = KeepContents(renderer);
      return true;
    }
    Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
    Close();
    return false;
  }

  // The window's picture texture, at the drawable size, or none (drawing then goes straight to
  // the window, and a picture reads the window's back buffer).
  void MakeFrame(int width, int height) {
    DropFrame();
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
    if (frame) SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  }
  void DropFrame() {
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    drawn = false;
    mustRedraw = true;
  }
  // Hidden or minimised: nobody sees what is drawn.
  bool Unseen() const {
    return shown && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  }

  Vector2 WindowToPixels(float x, float y) const {
    int pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
    return {x * static_cast<float>(pixelsW) / static_cast<float>(std::max(pointsW, 1)),
            y * static_cast<float>(pixelsH) / static_cast<float>(std::max(pointsH, 1))};
  }
};

Video::Video(Options options)
    : options_(std::move(options)), width_(options_.width), height_(options_.height) {
  currentVideo = this;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // A window is opened with the first frame, so that the scene's pictures decode meanwhile.
  if (!options_.headless) {
    decoded_ = std::make_unique<PictureDecoder>(Executor::Choose(options_.executor, ownExecutor_));
  }
}

void Video::Prefetch(const std::vector<const Sprite*>& sprites, float scale) {
  if (!decoded_) return;
  std::vector<std::filesystem::path> files;
  files.reserve(sprites.size());
  for (const Sprite* s : sprites) files.push_back(s->FileFor(scale));
  decoded_->Start(files);
}

Video::~Video() {
  backend_.reset();
  decoded_.reset();
  if (currentVideo == this) currentVideo = nullptr;
}

Video* Video::Active() { return currentVideo; }

Video& Video::Current() {
  assert(currentVideo && "no video: the engine is not running");
  return *currentVideo;
}

Video::Backend* Video::Ready() {
  if (!backend_ && !options_.headless) {
    backend_ = std::make_unique<Backend>();
    if (backend_->OpenWindow(options_)) {
      // SDL keeps the display awake for every window unless told otherwise.
      if (neverSleep_) {
        SDL_DisableScreenSaver();
      } else {
        SDL_EnableScreenSaver();
      }
      backend_->painter = std::make_unique<SdlPainter>(backend_->renderer, decoded_.get());
      Resized();
    }
  }
  if (!backend_) {
    backend_ = std::make_unique<Backend>();
    bool open = (!SoftwareAskedFor() && backend_->OpenOffscreen(width_, height_)) ||
                backend_->OpenSoftware(width_, height_);
    if (!open) {
      Log::Error(std::string("Cannot draw: no offscreen or software renderer (") + SDL_GetError() +
                 ")");
    } else {
      backend_->painter = std::make_unique<SdlPainter>(backend_->renderer, nullptr);
    }
  }
  return backend_->renderer ? backend_.get() : nullptr;
}

void Video::Resized() {
  Backend& b = *backend_;
  b.DropFrame();
  SDL_GetRendererOutputSize(b.renderer, &width_, &height_);
}

bool Video::PollEvents(Input& input) {
  // No window yet: it opens with the first frame drawn.
  if (options_.headless || !backend_) return true;
  Backend* b = backend_ && backend_->renderer ? backend_.get() : nullptr;
  bool open = b != nullptr;
  SDL_Event e;
  while (b && SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) b->mustRedraw = true;
        // A minimised window is the desktop's way of sending the game to the background.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pauseChange_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) pauseChange_ = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        pauseChange_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pauseChange_ = false;
        break;
      case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone with the device.
        b->painter->DropTextures();
        b->DropFrame();
        break;
      case SDL_RENDER_TARGETS_RESET:
        b->DropFrame();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          input.QueueBack(e.type == SDL_KEYDOWN);
        }
        break;
      // Touches also arrive as mouse events; those are left to the touch events below.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          b->mouseHeld = true;
          input.QueuePointer(
              Input::PointerAction::Down,
              b->WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && b->mouseHeld) {
          input.QueuePointer(
              Input::PointerAction::Move,
              b->WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            b->mouseHeld) {
          b->mouseHeld = false;
          input.QueuePointer(
              Input::PointerAction::Up,
              b->WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      // Finger positions are fractions of the window.
      case SDL_FINGERDOWN:
        if (!b->finger) {
          b->finger = e.tfinger.fingerId;
          input.QueuePointer(Input::PointerAction::Down,
                             {e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_)});
        }
        break;
      case SDL_FINGERMOTION:
        if (b->finger == e.tfinger.fingerId) {
          input.QueuePointer(Input::PointerAction::Move,
                             {e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_)});
        }
        break;
      case SDL_FINGERUP:
        if (b->finger == e.tfinger.fingerId) {
          b->finger.reset();
          input.QueuePointer(Input::PointerAction::Up, {e.tfinger.x * static_cast<float>(width_),
                                                        e.tfinger.y * static_cast<float>(height_)});
        }
        break;
      default:
        break;
    }
  }
  return open;
}

bool Video::DrawsFrame(bool pictureWanted) {
  if (options_.headless && !pictureWanted) return false;
  Backend* b = Ready();
  if (!b) return false;
  if (b->window && !pictureWanted && b->Unseen()) {
    b->mustRedraw = true;
    return false;
  }
  return true;
}

void Video::Draw(const FrameContext& context, bool pictureWanted) {
  if (!DrawsFrame(pictureWanted)) return;
  Backend* b = Ready();
  SdlPainter& painter = *b->painter;
  FrameRecord& frame = b->nextFrame;
  const Camera* camera = context.camera;
  frame.Begin(width_, height_, camera ? camera->backgroundColor : Color::Black(), painter);
  // Canvases with a negative sorting order lie behind the world, the others over it.
  if (context.canvases) context.canvases(frame, true);
  frame.SetClip(std::nullopt);
  if (camera) {
    const CameraView view = camera->View({static_cast<float>(width_), static_cast<float>(height_)});
    for (Renderer* r : context.renderers) r->Draw(frame, view);
  }
  if (context.canvases) context.canvases(frame, false);
  // Nothing clipped stays in force for showing the frame or reading it back.
  frame.SetClip(std::nullopt);
  // A new scene's first frame lets go of the art of the last one that it does not show; on one
  // screen, art stays while it comes and goes (a panel, a blinking hint).
  const double now = context.now, sceneStart = context.sceneStart;
  const bool newScene = sceneStart != b->sceneStart;
  if (newScene) mostPaint_ = 0;
  if (newScene || now - b->lastSweep >= 1) {
    painter.ForgetUnused(frame.Sprites(), now, newScene ? 0 : 3);
    b->sceneStart = sceneStart;
    b->lastSweep = now;
  }

  const bool same = !b->mustRedraw && frame.SameAs(b->shownFrame);
  if (b->window && !pictureWanted && same && b->settled) return;
  b->settled = same;

  // A window shows its frames; a headless one (the offscreen driver's) only draws them.
  const bool shows = b->window && !options_.headless;
  if (shows && pictureWanted && !b->frame) b->MakeFrame(width_, height_);
  const bool viaFrame = shows && pictureWanted && b->frame;
  // A window that keeps its last frame draws again only where this one differs (the frame
  // drawn again once still covers the last one's change once more).
  std::optional<SDL_Rect> area;
  if (b->keepsContents) {
    frame.Measure(painter);
    const std::optional<ScreenRect> changed =
        b->mustRedraw || viaFrame ? std::nullopt : frame.ChangedArea(b->shownFrame);
    if (same && !b->mustRedraw) {
      area = b->lastArea;
    } else if (changed) {
      area = PixelsOf(*changed, width_, height_);
    }
  }
  b->mustRedraw = false;
  if (area && (area->w == 0 || area->h == 0)) {
    // What changed shows nowhere on the screen.
    std::swap(b->shownFrame, b->nextFrame);
    return;
  }
  b->lastArea = area;
  lastPixels_ = area ? static_cast<std::size_t>(area->w) * area->h
                     : static_cast<std::size_t>(width_) * height_;

  if (viaFrame) SDL_SetRenderTarget(b->renderer, b->frame);
  painter.BeginFrame(width_, height_);
  painter.SetArea(area);
  // The screen shows no transparency, whatever the camera's colour says; a frame that lies on
  // an opaque picture over all of it needs no colour beneath.
  const std::optional<FrameRecord::SpriteDraw> under = frame.Underneath();
  ScreenRect hidden;
  if (under &&
      painter.Covers(*under->sprite, under->centre, under->size, under->rotation, under->color)) {
    // What the frame lies on need not be drawn where the largest opaque part over it hides it.
    for (const FrameRecord::SpriteDraw& s : frame.OverUnderneath()) {
      const ScreenRect r =
          painter.Hides(*s.sprite, s.centre, s.size, s.rotation, s.color, s.flipX, s.flipY);
      if (r.w * r.h > hidden.w * hidden.h) hidden = r;
    }
  } else {
    painter.Clear(frame.Background());
  }
  frame.Replay(painter, hidden);
  painter.SetArea(std::nullopt);
  ++framesDrawn_;
  std::swap(b->shownFrame, b->nextFrame);
  double painted = painter.Painted();

  if (shows) {
    if (viaFrame) {
      SDL_SetRenderTarget(b->renderer, nullptr);
      SDL_RenderCopy(b->renderer, b->frame, nullptr, nullptr);
      painted += static_cast<double>(width_) * height_;
    }
    // Without a picture texture a picture is read from the back buffer.
    if (pictureWanted) b->drawn = viaFrame || !b->frame;
    // Shown with its first frame, so the player never sees an empty window.
    const bool first = !b->shown;
    if (first) {
      SDL_ShowWindow(b->window);
      b->shown = true;
    }
    SDL_RenderPresent(b->renderer);
    // The pictures decoded ahead were for this frame; what it did not draw decodes when drawn.
    if (first && decoded_) decoded_->Drop();
  } else {
    // Headless, the picture is read from where it was drawn.
    SDL_RenderFlush(b->renderer);
    b->drawn = true;
  }
  lastPaint_ = painted / (static_cast<double>(width_) * height_);
  mostPaint_ = std::max(mostPaint_, lastPaint_);
}

bool Video::SavePng(const std::filesystem::path& file) {
  Backend* b = backend_ && backend_->renderer ? backend_.get() : nullptr;
  if (!b || !b->drawn) {
    Log::Error("Cannot write " + file.string() +
               (b ? ": no frame has been drawn" : ": there is no renderer"));
    return false;
  }
  // RGB: what a player sees has no transparency.
  std::vector<Uint8> pixels(static_cast<std::size_t>(width_) * height_ * 3);
  if (b->frame) SDL_SetRenderTarget(b->renderer, b->frame);
  const int read =
      SDL_RenderReadPixels(b->renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), width_ * 3);
  if (b->frame) SDL_SetRenderTarget(b->renderer, nullptr);
  if (read != 0) {
    Log::Error("Cannot write " + file.string() + ": " + SDL_GetError());
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 24,
                                                            width_ * 3, SDL_PIXELFORMAT_RGB24);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const bool saved = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!saved) Log::Error("Cannot write " + file.string() + ": " + IMG_GetError());
  return saved;
}

void Video::Finish() {
  Backend* b = backend_ && backend_->renderer ? backend_.get() : nullptr;
  if (!b) return;
  // Reading a pixel back waits for everything drawn before it.
  Uint8 pixel[3];
  const SDL_Rect one{0, 0, 1, 1};
  if (b->frame) SDL_SetRenderTarget(b->renderer, b->frame);
  SDL_RenderReadPixels(b->renderer, &one, SDL_PIXELFORMAT_RGB24, pixel, 3);
  if (b->frame) SDL_SetRenderTarget(b->renderer, nullptr);
}

void Video::NeverSleep(bool value) {
  neverSleep_ = value;
  if (options_.headless || !backend_ || !backend_->window) return;
  if (value) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

std::string Video::RendererName() {
  Backend* b = Ready();
  SDL_RendererInfo info;
  if (!b || SDL_GetRendererInfo(b->renderer, &info) != 0) return "none";
  return info.name;
}

std::size_t Video::TextureLoads() const {
  return backend_ && backend_->painter ? backend_->painter->Stats().loads : 0;
}

std::size_t Video::TextureHits() const {
  return backend_ && backend_->painter ? backend_->painter->Stats().hits : 0;
}

std::size_t Video::TextRenders() const {
  return backend_ && backend_->painter ? backend_->painter->Stats().texts : 0;
}

void RegisterRenderTypes() {
  Registry::Instance().Component<Camera>();
  Registry::Instance().Component<SpriteRenderer>();
  Registry::Instance().Component<TrailRenderer>();
}

std::optional<Vector2> MainCameraWorldToScreen(Vector3 world, std::string& why) {
  Camera* camera = Camera::Main();
  if (!camera) {
    why = "there is no main camera";
    return std::nullopt;
  }
  return camera->WorldToScreenPoint(world).XY();
}

}  // namespace lf
