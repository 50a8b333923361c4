// Pictures decoded ahead of their first draw, off the main thread: a window's first frame needs
// every picture of its scene, and decoding them while the renderer is being made keeps them
// from holding that frame back.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <vector>

#include "platform/engine/Executor.h"

struct SDL_Surface;

namespace lf {

class PictureDecoder {
 public:
  explicit PictureDecoder(Executor& executor) : executor_(executor) {}
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Starts decoding these files, each a piece of work on the executor (files already asked for
  // are skipped).
  void Start(const std::vector<std::filesystem::path>& files);
  // The decoded picture of `file`, waiting for it if need be, or nullptr when it was never
  // asked for or could not be decoded. The caller owns it.
  SDL_Surface* Take(const std::filesystem::path& file);

 private:
  Executor& executor_;
  std::map<std::filesystem::path, std::future<SDL_Surface*>> pending_;
};

}  // namespace lf
