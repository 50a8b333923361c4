// A reference by name to an asset that is loaded when it is first asked for, not when the
// content that names it is read: the level catalogue names sixty layouts and a play loads the
// one it places. Reading checks the name only; the asset's own errors come with its load, once
// (the database keeps failures too). A database set to load eagerly (the content check) loads
// it at once instead, so that its errors are reported where it is named, as for any asset.
#pragma once

#include <string>
#include <utility>

#include "platform/data/Asset.h"
#include "platform/object/Field.h"

namespace lf {

template <class T>
class LazyAsset {
 public:
  LazyAsset() = default;
  // An asset already at hand (one a test made, say).
  LazyAsset(const T* loaded) : name_(loaded ? loaded->Name() : std::string()), loaded_(loaded) {}
  LazyAsset(AssetDatabase& db, std::string name) : db_(&db), name_(std::move(name)) {}

  // Whether an asset is named, loaded or not.
  explicit operator bool() const { return db_ || loaded_; }
  const std::string& Name() const { return name_; }

  // The asset, loaded on the first call; none when nothing is named or it does not load, and
  // then `error` (when given) says why.
  const T* Get(std::string* error = nullptr) const {
    if (loaded_ || !db_) return loaded_;
    std::string why;
    const Asset* found = db_->Find(T::kAssetKind, name_, &why);
    loaded_ = dynamic_cast<const T*>(found);
    if (found && !loaded_) why = "asset '" + name_ + "' is of another type";
    if (!loaded_ && error) *error = why;
    return loaded_;
  }

 private:
  AssetDatabase* db_ = nullptr;
  std::string name_;
  mutable const T* loaded_ = nullptr;
};

template <class T>
struct FieldTraits<LazyAsset<T>> {
  static void Read(const Json& j, LazyAsset<T>& f, ReadContext& c) {
    if (j.is_null()) {
      f = {};
      return;
    }
    if (!detail::ExpectType(j, Json::value_t::string, "an asset name or null", c)) return;
    if (!c.Assets()) {
      c.Error("assets cannot be named here");
      return;
    }
    const std::string name = j.get<std::string>();
    if (std::string why = c.Assets()->NameProblem(T::kAssetKind, name); !why.empty()) {
      c.Error(why);
      return;
    }
    f = LazyAsset<T>(*c.Assets(), name);
    std::string why;
    if (c.Assets()->LoadsEagerly() && !f.Get(&why)) c.Error(why);
  }
  static Json Write(const LazyAsset<T>& f, WriteContext&) { return f ? Json(f.Name()) : Json(); }
  static void Copy(const LazyAsset<T>& s, LazyAsset<T>& d, CopyContext&) { d = s; }
};

}  // namespace lf
