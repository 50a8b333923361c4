// Assets: the named, shared and never-changing things content refers to (sprites, clips,
// templates, data assets, scenes), loaded on first use and kept for the run.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }

 private:
  friend class AssetDatabase;
  std::string name_;
};

class AssetDatabase {
 public:
  struct Folders {
    std::filesystem::path content;  // scenes, templates, data (JSON, in the source tree)
    std::filesystem::path assets;   // built sprites and sounds
  };
  // Makes the asset named `name` of one kind; on failure returns null and says why in `error`.
  using Loader = std::function<std::unique_ptr<Asset>(AssetDatabase&, const std::string& name,
                                                      std::string& error)>;

  explicit AssetDatabase(Folders folders) : folders_(std::move(folders)) {}
  const Folders& folders() const { return folders_; }

  void RegisterKind(std::string kind, Loader loader);

  // Why `name` cannot name an asset of `kind` (an unknown kind, a name that leaves its folder),
  // or empty when it can; nothing is loaded.
  std::string NameProblem(std::string_view kind, std::string_view name) const;

  // Assets that content names to be loaded on first use (LazyAsset.h) are loaded at once while
  // this is on, so that their errors count as errors of the content naming them: the content
  // check turns it on. Off by default.
  void LoadEagerly(bool on) { eager_ = on; }
  bool LoadsEagerly() const { return eager_; }

  // Loads once and caches. A failure is kept as well, so that a later call says the same why
  // without reading the file again (a broken template that a hundred levels use is read once).
  const Asset* Find(std::string_view kind, std::string_view name, std::string* error = nullptr);
  template <class T>
  const T* Get(std::string_view name, std::string* error = nullptr) {
    return dynamic_cast<const T*>(Find(T::kAssetKind, name, error));
  }

  std::size_t LoadCount() const { return loads_; }

  // Every asset of one kind loaded so far.
  template <class T>
  std::vector<const T*> Loaded() const {
    std::vector<const T*> out;
    const std::string prefix = std::string(T::kAssetKind) + ":";
    for (auto it = cache_.lower_bound(prefix);
         it != cache_.end() && it->first.rfind(prefix, 0) == 0; ++it) {
      if (auto* t = dynamic_cast<const T*>(it->second.get())) out.push_back(t);
    }
    return out;
  }

 private:
  Folders folders_;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache_;  // "kind:name"
  std::map<std::string, std::string, std::less<>> failed_;            // "kind:name" to why
  std::set<std::string, std::less<>> loading_;
  std::size_t loads_ = 0;
  bool eager_ = false;
};

}  // namespace lf
