/*
 * Loads assets by kind and name through the loader registered for the kind. Find checks its cache,
 * then the kept failures, then the name, and only then runs the loader, whose result it keeps
 * under "kind:name". The database owns the assets and hands out plain pointers.
 */
#include "platform/data/Asset.h"

#include <algorithm>

#include "platform/data/JsonText.h"

namespace lf {
namespace {

// A name is joined onto its kind's folder, so it must stay inside: parts separated by '/', none
// of them empty, "." or "..", and no '\\' or NUL that the file system might read otherwise.
bool NamesAFileInside(std::string_view name) {
  if (name.empty() || name.find('\\') != name.npos || name.find('\0') != name.npos) return false;
  // Takes one part per turn: "a/../b" stops at "..", while "/a" and "a/" each yield an empty part.
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

}  // namespace

void AssetDatabase::RegisterKind(std::string kind, Loader loader) {
  loaders_[std::move(kind)] = std::move(loader);
}

std::string AssetDatabase::NameProblem(std::string_view kind, std::string_view name) const {
  if (!loaders_.contains(kind)) return "no assets of kind '" + std::string(kind) + "'";
  if (!NamesAFileInside(name)) {
    return "the " + std::string(kind) + " name '" + Excerpt(name) +
           "' is not a relative name inside its folder (no leading '/', no '.' or '..' parts)";
  }
  return {};
}

const Asset* AssetDatabase::Find(std::string_view kind, std::string_view name, std::string* error) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  if (auto it = failed_.find(key); it != failed_.end()) {
    if (error) *error = it->second;
    return nullptr;
  }
  std::string why = NameProblem(kind, name);
  // Loaders may call Find again, so a key still loading means a cycle. This answer is not kept in
  // failed_, because the outer load of the same key has yet to finish.
  if (why.empty() && loading_.contains(key)) {
    why = "the " + std::string(kind) + " '" + Excerpt(name) + "' refers to itself";
  } else if (why.empty()) {
    loading_.insert(key);
    std::unique_ptr<Asset> asset = loaders_.find(kind)->second(*this, std::string(name), why);
    loading_.erase(key);
    ++loads_;
    if (asset) {
      // Set after the loader returns, so Name() is still empty while the loader runs.
      asset->name_ = std::string(name);
      return (cache_[key] = std::move(asset)).get();
    }
    failed_[key] = why;
  }
  if (error) *error = why;
  return nullptr;
}

}  // namespace lf
