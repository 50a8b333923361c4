// Pictures decoded ahead of their first draw, off the main thread: a window's first frame needs
// every picture of its scene, and decoding them while the renderer is being made keeps them
// from holding that frame back.
//
// A few workers decode the files in the order asked for, and stop while the pictures decoded and
// not taken hold more than a budget of memory: a scene names pictures it may never draw (the
// shop's other skins), and a decoded full-screen background costs 6 to 8 MB. What the first frame
// did not take is let go once it is shown (Drop); a picture not decoded by then is decoded when
// it is drawn.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/task/Executor.h"

struct SDL_Surface;

namespace lf {

class PictureDecoder {
 public:
  static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;

  // At most `workers` pieces of work on the executor at once (at least one). A worker starts on
  // the next picture only while it fits in `budget` bytes beside those decoded or being decoded
  // (one picture larger than the budget is decoded alone).
  explicit PictureDecoder(Executor& executor, int workers = 4, std::size_t budget = kBudgetBytes);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues these files for decoding (files already asked for are skipped).
  void Start(const std::vector<std::filesystem::path>& files);
  // The decoded picture of `file`, decoding it here when no worker has started on it, waiting
  // for the worker that has; nullptr when it was never asked for (or was dropped) or could not
  // be decoded. The caller owns it.
  SDL_Surface* Take(const std::filesystem::path& file);
  // Lets go of every picture not taken, waits for the workers to end, and gives the memory they
  // used back to the system.
  void Drop();

  // Pictures decoded or queued and not taken, and the bytes of those decoded or being decoded.
  std::size_t Held() const;
  std::size_t HeldBytes() const;

 private:
  struct Entry {
    std::size_t bytes = 0;  // as decoded, or as its header promises until then
    bool started = false;
    bool done = false;
    SDL_Surface* surface = nullptr;
  };

  void Work();

  Executor& executor_;
  const int workers_;
  const std::size_t budget_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::filesystem::path, Entry> entries_;  // guarded by mutex_
  std::deque<std::filesystem::path> queue_;         // not started yet; guarded by mutex_
  int running_ = 0;                                 // workers at work; guarded by mutex_
  std::size_t heldBytes_ = 0;                       // guarded by mutex_
};

}  // namespace lf
