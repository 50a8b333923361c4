/*
 * Finds assets by kind and name, running the registered loader on first use and answering later
 * calls from the cache. A loader may call Find again for what its asset refers to.
 */
#include "platform/content/Asset.h"

namespace lf {

void AssetDatabase::RegisterKind(std::string kind, Loader loader) {
  loaders_[std::move(kind)] = std::move(loader);
}

bool AssetDatabase::HasKind(std::string_view kind) const { return loaders_.contains(kind); }

const Asset* AssetDatabase::Find(std::string_view kind, std::string_view name, std::string* error) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  auto loader = loaders_.find(kind);
  std::string why;
  if (loader == loaders_.end()) {
    why = "no assets of kind '" + std::string(kind) + "'";
  } else if (loading_.contains(key)) {
    // A template that contains itself arrives here on the nested call, while its key is still in
    // loading_, instead of recursing without end.
    why = "the " + std::string(kind) + " '" + std::string(name) + "' refers to itself";
  } else {
    loading_.insert(key);
    std::unique_ptr<Asset> asset = loader->second(*this, std::string(name), why);
    loading_.erase(key);
    // Counts failed loads as well.
    ++loads_;
    if (asset) {
      asset->name_ = std::string(name);
      return (cache_[key] = std::move(asset)).get();
    }
  }
  if (error) *error = why;
  return nullptr;
}

}  // namespace lf
