// Fields: how a component's editor-set values are read from content, copied with their object,
// and written to the state dump, through one visitor per class:
//
//   void Fields(FieldVisitor& v) override { v("msck", msck); v("nondrawcolor", nondrawcolor); }
//
// A field is loaded, copied and dumped; v.State("name", value) is run-time state, dumped only.
// v("name", field, {least, most}) bounds every number of a field (a vector's or a colour's each)
// when it is read; without one, a number's range is its type's, and content's floats, vectors
// and colour channels stay within kMaxContentNumber (a colour's channels within 0 to 1).
// Supported field types: bool, integers, float, std::string, Vector2, Vector3, Color, LayerMask,
// enumerations with LF_ENUM_NAMES, Ref<T> to objects and components, const T* to assets,
// records (types with a Fields member), and std::vector of any of these. Visited fields must be
// members (copies pair the fields of two objects by address), never locals.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Asset.h"
#include "platform/math/Math.h"
#include "platform/object/Ref.h"

namespace lf {

using Json = nlohmann::json;

class GameObject;
class ReadContext;
class WriteContext;
class CopyContext;

// A set of physics layers.
struct LayerMask {
  std::uint32_t bits = 0;
  constexpr bool Contains(int layer) const { return (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Content gives no number beyond this (its largest is a few thousand), and the physics and the
// renderer stay exact well past it.
inline constexpr double kMaxContentNumber = 1e6;

// The closed range a field's numbers are read in.
struct FieldRange {
  double least, most;
};

struct FieldOps {
  void (*read)(const Json&, void*, ReadContext&);
  Json (*write)(const void*, WriteContext&);
  void (*copy)(const void*, void*, CopyContext&);
};

template <class T, class Enable = void>
struct FieldTraits;

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops{[](const Json& j, void* f, ReadContext& c) {
                              FieldTraits<T>::Read(j, *static_cast<T*>(f), c);
                            },
                            [](const void* f, WriteContext& c) {
                              return FieldTraits<T>::Write(*static_cast<const T*>(f), c);
                            },
                            [](const void* s, void* d, CopyContext& c) {
                              FieldTraits<T>::Copy(*static_cast<const T*>(s), *static_cast<T*>(d),
                                                   c);
                            }};
  return ops;
}

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void operator()(const char* name, T& field) {
    Field(name, &field, OpsFor<std::remove_cv_t<T>>());
  }
  template <class T>
  void operator()(const char* name, T& field, FieldRange range) {
    RangedField(name, &field, OpsFor<std::remove_cv_t<T>>(), range);
  }
  template <class T>
  void State(const char* name, const T& value) {
    if (WantsState()) StateValue(name, &value, OpsFor<std::remove_cv_t<T>>());
  }
  // Whether state is wanted (a dump): state that costs something to compute asks first.
  bool Dumping() const { return WantsState(); }

 protected:
  virtual void Field(const char* name, void* field, const FieldOps& ops) = 0;
  // Only reading heeds the range; every other visitor takes the field as any other.
  virtual void RangedField(const char* name, void* field, const FieldOps& ops, FieldRange) {
    Field(name, field, ops);
  }
  virtual bool WantsState() const { return false; }
  virtual void StateValue(const char* /*name*/, const void* /*value*/, const FieldOps& /*ops*/) {}
};

// ---- Contexts --------------------------------------------------------------------------------

class ReadContext {
 public:
  ReadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

  // An error at the current JSON pointer, or at a pointer saved earlier.
  void Error(const std::string& message);
  void ErrorAt(const std::string& pointer, const std::string& message);
  const std::vector<std::string>& Errors() const { return errors_; }
  const std::string& File() const { return file_; }
  std::string Pointer() const;
  AssetDatabase* Assets() const { return assets_; }

  // Enters a member or an element for error messages.
  class Scope {
   public:
    Scope(ReadContext& c, std::string_view key) : c_(c) { c_.path_.emplace_back(key); }
    Scope(ReadContext& c, std::size_t index) : c_(c) { c_.path_.push_back(std::to_string(index)); }
    ~Scope() { c_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& c_;
  };

  // A reference by path ("@A/B" or "@A/B:Component"), resolved once the whole document exists.
  // `assign` gets the object the path names and the component name after ':' (may be empty),
  // and returns an error text, or an empty string when it took the reference.
  using RefAssign = std::function<std::string(GameObject&, std::string_view component)>;
  void DeferRef(std::string path, RefAssign assign);
  struct PendingRef {
    std::string path;
    std::string pointer;
    RefAssign assign;
  };
  std::vector<PendingRef> TakePendingRefs() { return std::move(pending_); }

 private:
  std::string file_;
  AssetDatabase* assets_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> pending_;
};

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // How an object is named in the output (its path).
  virtual std::string NameOf(const GameObject& object) const;
};

class CopyContext {
 public:
  // The copy of `original` when it lies inside what is being copied; else `original` itself.
  Object* Remap(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }
  void Add(const Object* original, Object* copy) { map_[original] = copy; }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

// ---- Visitors over whole objects ---------------------------------------------------------------

// Reads the members of one JSON object into the visited fields. Members that no field takes
// are errors (the key "type" excepted, which names the component or asset type).
void ReadFields(const Json& object, ReadContext& c,
                const std::function<void(FieldVisitor&)>& visitFields);
Json WriteFields(WriteContext& c, bool withState,
                 const std::function<void(FieldVisitor&)>& visitFields);
// Copies every visited field of `source` to `target` (the same class).
void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, CopyContext& c);

// ---- Traits -------------------------------------------------------------------------------------

namespace detail {
bool ExpectType(const Json& j, Json::value_t type, const char* what, ReadContext& c);
// Whether an integer of the JSON value lies in [min, max].
bool IntegerFits(const Json& j, std::intmax_t min, std::uintmax_t max);
// A number that a float holds without becoming infinite; anything else is an error.
bool ReadFloat(const Json& j, float& out, ReadContext& c);
bool ReadColor(const Json& j, Color& out, ReadContext& c);
bool ReadLayerMask(const Json& j, LayerMask& out, ReadContext& c);
Json WriteObjectName(const Object* target, WriteContext& c);
std::string MissingComponent(const GameObject& object, std::string_view component);
Object* FirstComponentMatching(GameObject& object, std::string_view component,
                               const std::function<bool(Object*)>& accepts);
const Asset* FindAsset(AssetDatabase* db, std::string_view kind, std::string_view name,
                       ReadContext& c);
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& f, ReadContext& c) {
    if (detail::ExpectType(j, Json::value_t::boolean, "a boolean", c)) f = j.get<bool>();
  }
  static Json Write(const T& f, WriteContext&) { return f; }
  static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& f, ReadContext& c) {
    if (!j.is_number_integer()) {
      c.Error("expected an integer");
      return;
    }
    if (!detail::IntegerFits(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
      c.Error("the integer " + j.dump() + " is out of range");
      return;
    }
    f = j.get<T>();
  }
  static Json Write(const T& f, WriteContext&) { return f; }
  static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<float> {
  static void Read(const Json& j, float& f, ReadContext& c) { detail::ReadFloat(j, f, c); }
  static Json Write(const float& f, WriteContext&) { return f; }
  static void Copy(const float& s, float& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<double> {
  static void Read(const Json& j, double& f, ReadContext& c) {
    float v = 0;
    if (detail::ReadFloat(j, v, c)) f = j.get<double>();
  }
  static Json Write(const double& f, WriteContext&) { return f; }
  static void Copy(const double& s, double& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(const Json& j, std::string& f, ReadContext& c) {
    if (detail::ExpectType(j, Json::value_t::string, "a string", c)) f = j.get<std::string>();
  }
  static Json Write(const std::string& f, WriteContext&) { return f; }
  static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
  static void Read(const Json& j, Vector2& f, ReadContext& c);
  static Json Write(const Vector2& f, WriteContext&) { return Json::array({f.x, f.y}); }
  static void Copy(const Vector2& s, Vector2& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Vector3> {
  static void Read(const Json& j, Vector3& f, ReadContext& c);
  static Json Write(const Vector3& f, WriteContext&) { return Json::array({f.x, f.y, f.z}); }
  static void Copy(const Vector3& s, Vector3& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
  static void Read(const Json& j, Color& f, ReadContext& c) { detail::ReadColor(j, f, c); }
  static Json Write(const Color& f, WriteContext&) { return Json::array({f.r, f.g, f.b, f.a}); }
  static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<LayerMask> {
  static void Read(const Json& j, LayerMask& f, ReadContext& c) { detail::ReadLayerMask(j, f, c); }
  static Json Write(const LayerMask& f, WriteContext&) { return f.bits; }
  static void Copy(const LayerMask& s, LayerMask& d, CopyContext&) { d = s; }
};

// Enumerations name their members for content and the dump:
//   LF_ENUM_NAMES(TargetAnimationType, "ScaleUpDown", "UpDown", "Rotate")
// Content may give the name or the integer value; values outside the names are kept as read.
template <class E>
struct EnumNames;

#define LF_ENUM_NAMES(E, ...)                                                     \
  template <>                                                                     \
  struct lf::EnumNames<E> {                                                       \
    static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
  }

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& f, ReadContext& c) {
    if (j.is_number_integer()) {
      using U = std::underlying_type_t<E>;
      if (!detail::IntegerFits(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max())) {
        c.Error("the integer " + j.dump() + " is out of range");
        return;
      }
      f = static_cast<E>(j.get<U>());
      return;
    }
    if (j.is_string()) {
      const auto& names = EnumNames<E>::names;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == j.get<std::string>()) {
          f = static_cast<E>(i);
          return;
        }
      }
    }
    c.Error("expected one of the names of the enumeration");
  }
  static Json Write(const E& f, WriteContext&) {
    auto i = static_cast<std::size_t>(f);
    const auto& names = EnumNames<E>::names;
    if (i < names.size()) return std::string(names[i]);
    return static_cast<int>(f);
  }
  static void Copy(const E& s, E& d, CopyContext&) { d = s; }
};

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) {
  t.Fields(v);
};

// Records: plain structs with their own field visitor, read from a JSON object.
template <class T>
struct FieldTraits<
    T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Object, T> && !std::is_pointer_v<T>>> {
  static void Read(const Json& j, T& f, ReadContext& c) {
    if (!detail::ExpectType(j, Json::value_t::object, "an object", c)) return;
    ReadFields(j, c, [&](FieldVisitor& v) { f.Fields(v); });
  }
  static Json Write(const T& f, WriteContext& c) {
    return WriteFields(c, true, [&](FieldVisitor& v) { const_cast<T&>(f).Fields(v); });
  }
  static void Copy(const T& s, T& d, CopyContext& c) {
    CopyFields([&](FieldVisitor& v) { const_cast<T&>(s).Fields(v); },
               [&](FieldVisitor& v) { d.Fields(v); }, c);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& f, ReadContext& c) {
    if (!detail::ExpectType(j, Json::value_t::array, "an array", c)) return;
    f.clear();
    f.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      FieldTraits<T>::Read(j[i], f[i], c);
    }
  }
  static Json Write(const std::vector<T>& f, WriteContext& c) {
    Json out = Json::array();
    for (const T& e : f) out.push_back(FieldTraits<T>::Write(e, c));
    return out;
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& c) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], c);
  }
};

// A value or nothing (null in content and in the dump).
template <class T>
struct FieldTraits<std::optional<T>> {
  static void Read(const Json& j, std::optional<T>& f, ReadContext& c) {
    if (j.is_null()) {
      f.reset();
      return;
    }
    T value{};
    std::size_t errors = c.Errors().size();
    FieldTraits<T>::Read(j, value, c);
    if (c.Errors().size() == errors) f = std::move(value);
  }
  static Json Write(const std::optional<T>& f, WriteContext& c) {
    return f ? FieldTraits<T>::Write(*f, c) : Json();
  }
  static void Copy(const std::optional<T>& s, std::optional<T>& d, CopyContext& c) {
    if (!s) {
      d.reset();
      return;
    }
    d.emplace();
    FieldTraits<T>::Copy(*s, *d, c);
  }
};

// References to objects and components, by path in content.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(const Json& j, Ref<T>& f, ReadContext& c) {
    if (j.is_null()) {
      f = nullptr;
      return;
    }
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
      c.Error("expected a reference \"@path\" or null");
      return;
    }
    c.DeferRef(j.get<std::string>().substr(1),
               [&f](GameObject& o, std::string_view comp) -> std::string {
                 if constexpr (std::is_same_v<T, GameObject>) {
                   if (!comp.empty()) return "expected a reference to an object, not a component";
                   f = &o;
                 } else {
                   Object* x = detail::FirstComponentMatching(
                       o, comp, [](Object* x) { return dynamic_cast<T*>(x) != nullptr; });
                   if (!x) return detail::MissingComponent(o, comp);
                   f = dynamic_cast<T*>(x);
                 }
                 return {};
               });
  }
  static Json Write(const Ref<T>& f, WriteContext& c) {
    return detail::WriteObjectName(f.Target(), c);
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& c) {
    Object* target = c.Remap(s.Target());
    if constexpr (std::is_base_of_v<Object, T>) {
      d = static_cast<T*>(target);
    } else {
      d = dynamic_cast<T*>(target);
    }
  }
};

// Assets by name: sprites, clips, templates, data assets. Each asset class names its kind
// (T::kAssetKind) and the database loads it on first use.
template <class T>
struct FieldTraits<const T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, const T*& f, ReadContext& c) {
    if (j.is_null()) {
      f = nullptr;
      return;
    }
    if (!detail::ExpectType(j, Json::value_t::string, "an asset name or null", c)) return;
    const Asset* found = detail::FindAsset(c.Assets(), T::kAssetKind, j.get<std::string>(), c);
    f = dynamic_cast<const T*>(found);
    if (found && !f) c.Error("asset '" + j.get<std::string>() + "' is of another type");
  }
  static Json Write(const T* const& f, WriteContext&) { return f ? Json(f->Name()) : Json(); }
  static void Copy(const T* const& s, const T*& d, CopyContext&) { d = s; }
};

}  // namespace lf
