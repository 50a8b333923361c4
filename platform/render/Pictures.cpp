#include "platform/render/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/render/Sprite.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lf {
namespace {

// Freed blocks of the workers' allocator arenas go back to the system: each thread that decoded
// has an arena of its own, which otherwise keeps the pixels it held for the rest of the run.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::size_t BytesOf(const SDL_Surface* surface) {
  return surface ? static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h)
                 : 0;
}

}  // namespace

PictureDecoder::PictureDecoder(Executor& executor, int workers, std::size_t budget)
    : executor_(executor), workers_(std::max(workers, 1)), budget_(budget) {}

PictureDecoder::~PictureDecoder() { Drop(); }

void PictureDecoder::Start(const std::vector<std::filesystem::path>& files) {
  // The PNG decoder is set up once here, not by several workers at the same time.
  IMG_Init(IMG_INIT_PNG);
  int more = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& file : files) {
      auto [entry, added] = entries_.try_emplace(file);
      if (!added) continue;
      int width = 0, height = 0;
      if (ReadPngSize(file, width, height)) {
        entry->second.bytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
      }
      queue_.push_back(file);
    }
    more = std::min(workers_ - running_, static_cast<int>(queue_.size()));
    running_ += more;
  }
  for (int i = 0; i < more; ++i) executor_.Run([this] { Work(); });
}

void PictureDecoder::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return queue_.empty() || heldBytes_ == 0 ||
             heldBytes_ + entries_.at(queue_.front()).bytes <= budget_;
    });
    if (queue_.empty()) break;
    const std::filesystem::path file = queue_.front();
    queue_.pop_front();
    Entry& started = entries_.at(file);
    started.started = true;
    heldBytes_ += started.bytes;
    lock.unlock();
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    lock.lock();
    // Nothing takes or drops a picture under way without waiting for it.
    Entry& done = entries_.at(file);
    heldBytes_ = heldBytes_ - done.bytes + BytesOf(surface);
    done.bytes = BytesOf(surface);
    done.surface = surface;
    done.done = true;
    changed_.notify_all();
  }
  --running_;
  changed_.notify_all();
}

SDL_Surface* PictureDecoder::Take(const std::filesystem::path& file) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(file);
  if (it == entries_.end()) return nullptr;
  if (!it->second.started) {
    std::erase(queue_, file);
    entries_.erase(it);
    lock.unlock();
    return IMG_Load(file.string().c_str());
  }
  changed_.wait(lock, [&] { return entries_.at(file).done; });
  it = entries_.find(file);
  SDL_Surface* surface = it->second.surface;
  heldBytes_ -= it->second.bytes;
  entries_.erase(it);
  // A worker waiting for room may go on.
  changed_.notify_all();
  return surface;
}

void PictureDecoder::Drop() {
  {
    std::unique_lock lock(mutex_);
    queue_.clear();
    changed_.notify_all();
    changed_.wait(lock, [this] { return running_ == 0; });
    for (auto& [file, entry] : entries_) SDL_FreeSurface(entry.surface);
    entries_.clear();
    heldBytes_ = 0;
  }
  GiveBackFreedMemory();
}

std::size_t PictureDecoder::Held() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t PictureDecoder::HeldBytes() const {
  std::lock_guard lock(mutex_);
  return heldBytes_;
}

}  // namespace lf
