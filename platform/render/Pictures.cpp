#include "platform/render/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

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

}  // namespace

PictureDecoder::PictureDecoder(Executor& executor, int workers)
    : executor_(executor), workers_(std::max(workers, 1)) {}

PictureDecoder::~PictureDecoder() { Drop(); }

void PictureDecoder::Start(const std::vector<std::filesystem::path>& files) {
  // The PNG decoder is set up once here, not by several workers at the same time.
  IMG_Init(IMG_INIT_PNG);
  int more = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& file : files) {
      if (!entries_.try_emplace(file).second) continue;
      queue_.push_back(file);
    }
    more = std::min(workers_ - running_, static_cast<int>(queue_.size()));
    running_ += more;
  }
  for (int i = 0; i < more; ++i) executor_.Run([this] { Work(); });
}

void PictureDecoder::Work() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    const std::filesystem::path file = queue_.front();
    queue_.pop_front();
    entries_[file].started = true;
    lock.unlock();
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    lock.lock();
    auto it = entries_.find(file);
    if (it == entries_.end()) {
      SDL_FreeSurface(surface);
    } else {
      it->second.surface = surface;
      it->second.done = true;
    }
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
  entries_.erase(it);
  return surface;
}

void PictureDecoder::Drop() {
  {
    std::unique_lock lock(mutex_);
    queue_.clear();
    changed_.wait(lock, [this] { return running_ == 0; });
    for (auto& [file, entry] : entries_) SDL_FreeSurface(entry.surface);
    entries_.clear();
  }
  GiveBackFreedMemory();
}

std::size_t PictureDecoder::Held() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace lf
