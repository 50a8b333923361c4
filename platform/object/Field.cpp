/*
 * Moves fields between JSON, live objects and copies by running visitors over a caller's field
 * listing. Each visitor receives a field's address together with its FieldOps and works through
 * those, so none of them needs the field's type. Value readers report trouble to the ReadContext
 * and return; the listing then goes on, so one pass can gather several errors. The context's path
 * must therefore follow the nesting exactly, which the Scope objects see to.
 */
#include "platform/object/Field.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <set>

#include "platform/data/JsonText.h"
#include "platform/data/Project.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace lf {

// ---- ReadContext
// ---------------------------------------------------------------------------------

std::string ReadContext::Pointer() const {
  // Stays empty with no path, which as a JSON pointer names the whole document. Escaping character
  // by character turns a/b into a~1b without escaping the new '~' again.
  std::string p;
  for (const auto& part : path_) {
    p += '/';
    // JSON pointer escaping of '~' and '/'.
    for (char ch : Excerpt(part)) {
      if (ch == '~') {
        p += "~0";
      } else if (ch == '/') {
        p += "~1";
      } else {
        p += ch;
      }
    }
  }
  return p;
}

void ReadContext::Error(const std::string& message) { ErrorAt(Pointer(), message); }

void ReadContext::ErrorAt(const std::string& pointer, const std::string& message) {
  errors_.push_back(file_ + "#" + pointer + ": " + message);
}

// The pointer is fixed now, since the path changes as scopes open and close; a later error about
// this reference can still name its place through ErrorAt.
void ReadContext::DeferRef(std::string path, RefAssign assign) {
  pending_.push_back({std::move(path), Pointer(), std::move(assign)});
}

std::string WriteContext::NameOf(const GameObject& object) const { return World::PathOf(object); }

// ---- Visitors
// --------------------------------------------------------------------------------------

namespace {

class ReadVisitor final : public FieldVisitor {
 public:
  ReadVisitor(const Json& object, ReadContext& c) : object_(object), c_(c) {}
  std::set<std::string, std::less<>> seen;

 protected:
  void Field(const char* name, void* field, const FieldOps& ops) override {
    seen.insert(name);
    auto it = object_.find(name);
    // An absent key leaves the field as it was, so defaults survive.
    if (it == object_.end()) return;
    ReadContext::Scope scope(c_, name);
    ops.read(*it, field, c_);
  }
  // Checks the range on the JSON itself, before ops.read, so that a number outside it never
  // reaches the field.
  void RangedField(const char* name, void* field, const FieldOps& ops, FieldRange range) override {
    auto it = object_.find(name);
    if (it != object_.end()) {
      ReadContext::Scope scope(c_, name);
      if (!WithinRange(*it, range)) {
        // Without this, ReadFields would report the refused key a second time, as unknown.
        seen.insert(name);
        return;
      }
    }
    Field(name, field, ops);
  }

 private:
  // Whether the number, or every number of the array, lies in `range`; else an error.
  bool WithinRange(const Json& j, FieldRange range) {
    const std::size_t count = j.is_array() ? j.size() : 1;
    for (std::size_t i = 0; i < count; ++i) {
      const Json& e = j.is_array() ? j[i] : j;
      // A wrong type is no matter of range; it is left to ops.read to judge.
      if (!e.is_number()) continue;
      const double v = e.get<double>();
      // Both ends are allowed. The negated form also refuses NaN, for which either comparison is
      // false.
      if (!(v >= range.least && v <= range.most)) {
        c_.Error("the number " + e.dump() + " is outside " + NumberText(range.least) + " to " +
                 NumberText(range.most));
        return false;
      }
    }
    return true;
  }

  const Json& object_;
  ReadContext& c_;
};

class WriteVisitor final : public FieldVisitor {
 public:
  WriteVisitor(WriteContext& c, bool withState) : c_(c), withState_(withState) {}
  Json out = Json::object();

 protected:
  void Field(const char* name, void* field, const FieldOps& ops) override {
    out[name] = ops.write(field, c_);
  }
  bool WantsState() const override { return withState_; }
  void StateValue(const char* name, const void* value, const FieldOps& ops) override {
    out[name] = ops.write(value, c_);
  }

 private:
  WriteContext& c_;
  bool withState_;
};

// Keeps addresses, not values: the source must stay alive and in place until ApplyVisitor has
// copied from it.
class CollectVisitor final : public FieldVisitor {
 public:
  std::vector<std::pair<void*, const FieldOps*>> fields;

 protected:
  void Field(const char*, void* field, const FieldOps& ops) override {
    fields.emplace_back(field, &ops);
  }
};

// Pairs fields by position, not by name: the n-th field visited takes the n-th one collected. Both
// objects must therefore list the same fields in the same order. The assert compares the addresses
// of the ops, so matching fields have to share one FieldOps object.
class ApplyVisitor final : public FieldVisitor {
 public:
  ApplyVisitor(const std::vector<std::pair<void*, const FieldOps*>>& from, CopyContext& c)
      : from_(from), c_(c) {}

 protected:
  void Field(const char*, void* field, const FieldOps& ops) override {
    assert(next_ < from_.size() && from_[next_].second == &ops);
    ops.copy(from_[next_++].first, field, c_);
  }

 private:
  const std::vector<std::pair<void*, const FieldOps*>>& from_;
  CopyContext& c_;
  std::size_t next_ = 0;
};

}  // namespace

// Runs the listing first, because only then does `seen` hold every name it knows; keys left over
// are errors. With a listing of just "speed", the key "sped" is reported, while "type" is passed
// over.
void ReadFields(const Json& object, ReadContext& c,
                const std::function<void(FieldVisitor&)>& visitFields) {
  ReadVisitor v(object, c);
  visitFields(v);
  for (const auto& [key, value] : object.items()) {
    if (key == "type" || v.seen.contains(key)) continue;
    ReadContext::Scope scope(c, key);
    c.Error("unknown field '" + Excerpt(key) + "'");
  }
}

Json WriteFields(WriteContext& c, bool withState,
                 const std::function<void(FieldVisitor&)>& visitFields) {
  WriteVisitor v(c, withState);
  visitFields(v);
  // A member of a local is not moved implicitly on return, so the move is spelled out.
  return std::move(v.out);
}

void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, CopyContext& c) {
  CollectVisitor collect;
  visitSource(collect);
  ApplyVisitor apply(collect.fields, c);
  visitTarget(apply);
}

// ---- Value readers
// ---------------------------------------------------------------------------------

namespace detail {

// Compares the library's exact type, which tells signed, unsigned and floating numbers apart;
// numbers need the readers below instead.
bool ExpectType(const Json& j, Json::value_t type, const char* what, ReadContext& c) {
  if (j.type() == type) return true;
  c.Error(std::string("expected ") + what);
  return false;
}

// Unsigned values go first, as a large one would not survive the signed read. That branch ignores
// `min`, so `min` must be zero or less.
bool IntegerFits(const Json& j, std::intmax_t min, std::uintmax_t max) {
  if (j.is_number_unsigned()) return j.get<std::uintmax_t>() <= max;
  if (!j.is_number_integer()) return false;
  const std::intmax_t v = j.get<std::intmax_t>();
  // A negative value skips the comparison with `max`: cast to unsigned, -1 would become the
  // largest number and fail.
  return v >= min && (v < 0 || static_cast<std::uintmax_t>(v) <= max);
}

namespace {
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Tested as a double, before narrowing can alter the value; the negated form refuses NaN too.
  if (!(std::abs(d) <= kMaxContentNumber)) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

bool ReadFloat(const Json& j, float& out, ReadContext& c) {
  if (!j.is_number()) {
    c.Error("expected a number");
    return false;
  }
  if (!ToFloat(j, out)) {
    c.Error("the number " + j.dump() + " is out of range");
    return false;
  }
  return true;
}

namespace {
// `out` needs room for `max` numbers. Elements the array does not reach keep the caller's values,
// which serve as defaults. A failure part-way leaves earlier elements overwritten, so callers read
// into a local array and use it only on success.
bool ReadFloats(const Json& j, float* out, std::size_t min, std::size_t max, ReadContext& c) {
  if (!j.is_array() || j.size() < min || j.size() > max) {
    c.Error("expected an array of " + std::to_string(min) +
            (min == max ? "" : " to " + std::to_string(max)) + " numbers");
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      c.Error("expected an array of numbers");
      return false;
    }
    if (!ToFloat(j[i], out[i])) {
      c.Error("the number " + j[i].dump() + " is out of range");
      return false;
    }
  }
  return true;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

bool ReadColor(const Json& j, Color& out, ReadContext& c) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float channels[4] = {1, 1, 1, 1};
      bool good = true;
      // Two digits make a channel, and the accepted lengths guarantee that s[i + 1] exists.
      // "#FF8000" gives 255/255, 128/255 and 0/255, with alpha left at 1.
      for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) good = false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (good) {
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
      }
    }
    c.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    return false;
  }
  float v[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, v, 3, 4, c)) return false;
  // Array channels are fractions, so [255, 0, 0] is refused; an omitted alpha passes as 1.
  for (float channel : v) {
    if (!(channel >= 0 && channel <= 1)) {
      c.Error("a colour's channels lie in 0 to 1, not " + NumberText(channel));
      return false;
    }
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// A bare integer is the mask itself, while integers inside a list are layer numbers: 3 sets bits 0
// and 1, [3] sets bit 3. Names are looked up in the current project settings, which must be in
// place first.
bool ReadLayerMask(const Json& j, LayerMask& out, ReadContext& c) {
  if (j.is_number_integer()) {
    if (!IntegerFits(j, 0, std::numeric_limits<std::uint32_t>::max())) {
      c.Error("the layer mask " + j.dump() + " is out of range");
      return false;
    }
    out.bits = j.get<std::uint32_t>();
    return true;
  }
  if (!j.is_array()) {
    c.Error("expected a layer mask: an integer or a list of layer names");
    return false;
  }
  LayerMask mask;
  for (const auto& e : j) {
    std::optional<int> layer;
    if (e.is_string()) layer = ProjectSettings::Current().LayerIndex(e.get<std::string>());
    // The limit of 31 keeps the shift below within the mask's 32 bits.
    if (e.is_number_integer() && IntegerFits(e, 0, 31)) layer = e.get<int>();
    if (!layer) {
      c.Error("unknown layer " + Excerpt(e.dump()));
      return false;
    }
    mask.bits |= 1u << *layer;
  }
  // Assigned only after the whole list has passed, so an unknown layer leaves `out` untouched.
  out = mask;
  return true;
}

// Writes an object as its path and a component as path, colon and type name; a null target, or one
// of another kind, becomes JSON null.
Json WriteObjectName(const Object* target, WriteContext& c) {
  if (!target) return nullptr;
  if (auto* o = dynamic_cast<const GameObject*>(target)) return c.NameOf(*o);
  if (auto* comp = dynamic_cast<const Component*>(target)) {
    return c.NameOf(comp->gameObject()) + ":" + std::string(comp->TypeName());
  }
  return nullptr;
}

// An empty `component` admits every type name, leaving the choice to `accepts`; the first match in
// the object's component order wins.
Object* FirstComponentMatching(GameObject& object, std::string_view component,
                               const std::function<bool(Object*)>& accepts) {
  for (const auto& c : object.Components()) {
    if (!component.empty() && c->TypeName() != component) continue;
    if (accepts(c.get())) return c.get();
  }
  return nullptr;
}

std::string MissingComponent(const GameObject& object, std::string_view component) {
  if (component.empty()) return "'" + object.Name() + "' has no component of the wanted type";
  return "'" + object.Name() + "' has no " + std::string(component) + " of the wanted type";
}

// Reports the reason itself, so a caller getting null has no error to add.
const Asset* FindAsset(AssetDatabase* db, std::string_view kind, std::string_view name,
                       ReadContext& c) {
  if (!db) {
    c.Error("assets cannot be named here");
    return nullptr;
  }
  std::string why;
  const Asset* a = db->Find(kind, name, &why);
  if (!a) c.Error(why);
  return a;
}

}  // namespace detail

void FieldTraits<Vector2>::Read(const Json& j, Vector2& f, ReadContext& c) {
  float v[2];
  if (detail::ReadFloats(j, v, 2, 2, c)) f = {v[0], v[1]};
}

// Two numbers are enough: [4, 5] sets z to 0 rather than keeping its former value. A failed read
// leaves the whole field alone.
void FieldTraits<Vector3>::Read(const Json& j, Vector3& f, ReadContext& c) {
  float v[3] = {0, 0, 0};
  if (detail::ReadFloats(j, v, 2, 3, c)) f = {v[0], v[1], v[2]};
}

}  // namespace lf
