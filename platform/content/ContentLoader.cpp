/*
 * Turns JSON files into scene, template and data assets for the asset database, which calls the
 * three loaders by kind and name. Scenes and templates load in two passes: BuildObject creates the
 * object tree in the asset's prototype, then ResolveRefs connects the "@path" references gathered
 * on the way. Errors collect in one ReadContext instead of stopping at the first, and a single
 * error makes the loader return null, so a partly built asset is never handed out. CheckContent
 * runs the same loaders over the content folders and merges what they report.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/data/DataAsset.h"
#include "platform/data/JsonText.h"
#include "platform/data/LocalFile.h"
#include "platform/data/Project.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// What one scene or template load shares through the recursion. It only refers to the context and
// the prototype, so both must outlive it. isTemplate decides how FindInDocument reads a path.
struct Document {
  ReadContext& c;
  Prototype& prototype;
  bool isTemplate;
};

// Positions, angles and scales of content stay well inside what the physics can place.
constexpr float kMaxPlacement = 1e5f;

// Records an error for the first member out of range and returns false; callers then leave the
// transform as it was. Exactly 100000 still passes.
bool WithinWorld(const Vector3& v, ReadContext& c) {
  for (float x : {v.x, v.y, v.z}) {
    // The negated comparison also refuses NaN, for which every ordered comparison is false; "x >
    // kMaxPlacement" would let it through.
    if (!(std::abs(x) <= kMaxPlacement)) {
      c.Error("the value " + std::to_string(x) + " is beyond ±" +
              std::to_string(static_cast<int>(kMaxPlacement)));
      return false;
    }
  }
  return true;
}

// How a content file is named in its errors: relative to the folder that holds the content
// folder. Working that out asks the file system (it follows links), so a load asks for it only
// once it has an error to report.
std::function<std::string()> ErrorName(const fs::path& file, const fs::path& root) {
  // Both paths are captured by value, because the function may be called after the caller's own
  // paths have changed or gone.
  return [file, root] {
    std::error_code ec;
    fs::path rel = fs::relative(file, root.parent_path(), ec);
    return ec ? file.string() : rel.string();
  };
}

// The errors of a load read with an unnamed context ("#/pointer: ..."), each given the file's
// name, one line each.
std::string NamedErrors(const ReadContext& c, const std::function<std::string()>& where) {
  const std::string name = where();
  std::string out;
  for (const auto& e : c.Errors()) out += (out.empty() ? "" : "\n") + name + e;
  return out;
}

// Applies one entry of "components" to the object. With changeExisting, used for template copies,
// the first component of that type is changed, and one is added only if there is none; two entries
// of a type the template lacks therefore end up on the same component. Without it each entry adds
// a new component, so repeating a type gives several.
void ReadComponentEntry(const Json& entry, GameObject& object, bool changeExisting,
                        ReadContext& c) {
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    c.Error("expected a component entry {\"type\": \"Name\", ...}");
    return;
  }
  const std::string type = entry["type"].get<std::string>();
  Component* target = nullptr;
  if (changeExisting) {
    for (const auto& existing : object.Components()) {
      if (existing->TypeName() == type) {
        target = existing.get();
        break;
      }
    }
  }
  if (!target) {
    auto made = Registry::Instance().CreateComponent(type);
    if (!made) {
      c.Error("unknown component '" + Excerpt(type) + "'");
      return;
    }
    // The object already has its transform by now, so a second one may not come in as an ordinary
    // component.
    if (dynamic_cast<Transform*>(made.get())) {
      c.Error("'" + Excerpt(type) + "' is a transform: use \"rect\" or \"pos\" on the object");
      return;
    }
    target = &object.AddComponent(std::move(made));
  }
  // "type" and "enabled" belong to the entry, not to the component's fields.
  Json fields = entry;
  // Works on a copy since the entry is const. Both members must be gone before ReadFields, which
  // would otherwise meet keys that no component field bears.
  fields.erase("type");
  if (auto it = fields.find("enabled"); it != fields.end()) {
    ReadContext::Scope s(c, "enabled");
    if (it->is_boolean()) {
      target->Enabled(it->get<bool>());
    } else {
      c.Error("expected a boolean");
    }
    fields.erase(it);
  }
  ReadFields(fields, c, [target](FieldVisitor& v) { target->Fields(v); });
}

// Builds one object entry and, by recursion, its children, all owned by the document's prototype.
// It returns null only when no object could be made, and an error is recorded in each such case,
// so callers may ignore the result. A bad member of an object that does exist is recorded and
// skipped, so one load reports as many mistakes as it can. Creation comes first, since everything
// after it changes the object made there.
GameObject* BuildObject(const Json& e, Transform* parent, Document& d) {
  ReadContext& c = d.c;
  if (!e.is_object()) {
    c.Error("expected an object entry");
    return nullptr;
  }
  static const std::vector<std::string> known = {"template", "name",       "tag",     "layer",
                                                 "active",   "pos",        "rot",     "scale",
                                                 "rect",     "components", "children"};
  for (const auto& [key, value] : e.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      ReadContext::Scope s(c, key);
      c.Error("unknown member '" + Excerpt(key) + "' of an object entry");
    }
  }

  GameObject* object = nullptr;
  const bool instance = e.contains("template");
  if (instance) {
    ReadContext::Scope s(c, "template");
    if (!e["template"].is_string()) {
      c.Error("expected a template name");
      return nullptr;
    }
    std::string why;
    const Template* t = c.Assets()->Get<Template>(e["template"].get<std::string>(), &why);
    if (!t) {
      c.Error(why.empty() ? "not a template" : why);
      return nullptr;
    }
    CopyContext copy;
    ComponentPairs pairs;
    // The maker creates every copy in this document's prototype, so the new objects belong to the
    // asset being loaded and not to the template.
    MakeObject make = [&](std::string name, Transform* p,
                          std::unique_ptr<Transform> tr) -> GameObject& {
      return d.prototype.Create(std::move(name), p, std::move(tr));
    };
    object = &CopyTree(t->Root(), parent, make, copy, pairs);
    // Fields are copied in a second pass, over the component pairs that CopyTree collected. It has
    // to come before the entry's own members are applied below, or the template's values would
    // overwrite them.
    CopyFieldsOf(pairs, copy);
  } else {
    // Stays null without "rect", which leaves the choice of transform to Create. The kind of
    // transform has to be settled here because it is passed in at creation.
    std::unique_ptr<Transform> transform;
    if (e.contains("rect")) {
      auto made = Registry::Instance().CreateComponent("RectTransform");
      if (!made) {
        c.Error("interface objects (\"rect\") are not available");
        return nullptr;
      }
      transform.reset(static_cast<Transform*>(made.release()));
    }
    if (!e.contains("name") || !e["name"].is_string()) {
      c.Error("an object needs a \"name\"");
      return nullptr;
    }
    object = &d.prototype.Create(e["name"].get<std::string>(), parent, std::move(transform));
  }

  // Only a template copy is renamed here; a new object received its required name when it was
  // created.
  if (auto it = e.find("name"); it != e.end() && instance) {
    ReadContext::Scope s(c, "name");
    if (it->is_string()) {
      object->Name(it->get<std::string>());
    } else {
      c.Error("expected a string");
    }
  }
  if (auto it = e.find("tag"); it != e.end()) {
    ReadContext::Scope s(c, "tag");
    if (it->is_string()) {
      object->Tag(it->get<std::string>());
    } else {
      c.Error("expected a string");
    }
  }
  if (auto it = e.find("layer"); it != e.end()) {
    ReadContext::Scope s(c, "layer");
    std::optional<int> layer;
    if (it->is_string()) layer = ProjectSettings::Current().LayerIndex(it->get<std::string>());
    // The range is checked on the JSON number before it is narrowed to int, so a huge value cannot
    // wrap into a valid layer. A fraction such as 1.5 or a value of another type leaves the layer
    // empty and ends in the same error.
    if (it->is_number_integer() && detail::IntegerFits(*it, 0, GameObject::kLayerCount - 1)) {
      layer = it->get<int>();
    }
    if (layer) {
      object->Layer(*layer);
    } else {
      c.Error("unknown layer " + Excerpt(it->dump()));
    }
  }
  if (auto it = e.find("active"); it != e.end()) {
    ReadContext::Scope s(c, "active");
    if (it->is_boolean()) {
      object->SetActive(it->get<bool>());
    } else {
      c.Error("expected a boolean");
    }
  }
  Transform& t = object->transform();
  if (auto it = e.find("pos"); it != e.end()) {
    ReadContext::Scope s(c, "pos");
    Vector3 p = t.LocalPosition();
    FieldTraits<Vector3>::Read(*it, p, c);
    if (WithinWorld(p, c)) t.LocalPosition(p);
  }
  if (auto it = e.find("rot"); it != e.end()) {
    ReadContext::Scope s(c, "rot");
    float r = t.LocalRotation();
    FieldTraits<float>::Read(*it, r, c);
    // The zeros always pass, so only the angle is tested.
    if (WithinWorld({r, 0, 0}, c)) t.LocalRotation(r);
  }
  if (auto it = e.find("scale"); it != e.end()) {
    ReadContext::Scope s(c, "scale");
    // One number scales all three axes: 0.5 gives (0.5, 0.5, 0.5). Two numbers leave depth
    // unscaled: [2, 3] gives (2, 3, 1), whatever the vector reader put in z.
    Vector3 k{1, 1, 1};
    if (it->is_number()) {
      FieldTraits<float>::Read(*it, k.x, c);
      k = {k.x, k.x, k.x};
    } else {
      FieldTraits<Vector3>::Read(*it, k, c);
      if (it->is_array() && it->size() == 2) k.z = 1;
    }
    if (WithinWorld(k, c)) t.LocalScale(k);
  }
  if (auto it = e.find("rect"); it != e.end()) {
    ReadContext::Scope s(c, "rect");
    if (it->is_object()) {
      ReadFields(*it, c, [&t](FieldVisitor& v) { t.Fields(v); });
    } else {
      c.Error("expected an object");
    }
  }
  if (auto it = e.find("components"); it != e.end()) {
    ReadContext::Scope s(c, "components");
    if (!it->is_array()) {
      c.Error("expected an array");
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        ReadContext::Scope si(c, i);
        // The index scope makes the error's pointer name the entry, as in "#/components/1" for the
        // second one.
        ReadComponentEntry((*it)[i], *object, instance, c);
      }
    }
  }
  if (auto it = e.find("children"); it != e.end()) {
    ReadContext::Scope s(c, "children");
    if (!it->is_array()) {
      c.Error("expected an array");
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        ReadContext::Scope si(c, i);
        // For a template copy these children join the ones copied from the template.
        BuildObject((*it)[i], &object->transform(), d);
      }
    }
  }
  return object;
}

// Finds the object a reference path names, or null. A template has one root and its paths start
// below it, with "." for the root itself. A scene path starts with a root's name:
// "Canvas/Top/Coin" looks for "Top/Coin" under the root "Canvas". Roots may share a name, so when
// the rest is not found under one, the search goes on to the next.
GameObject* FindInDocument(const Document& d, std::string_view path) {
  const auto& roots = d.prototype.Roots();
  if (d.isTemplate) {
    if (roots.empty()) return nullptr;
    if (path == ".") return roots.front();
    Transform* t = roots.front()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : roots) {
    if (root->Name() != first) continue;
    if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

// Must run after the whole tree is built, since a reference may name an object that comes later in
// the document. "Canvas/Top/Coin:Text" splits at the first colon into the object path and the
// component "Text"; an object with a colon in its name therefore cannot be reached. Errors use the
// pointer saved with the reference, because the scopes that were open while it was read have
// closed.
void ResolveRefs(Document& d) {
  for (auto& ref : d.c.TakePendingRefs()) {
    std::string_view path = ref.path;
    std::string_view component;
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
      component = path.substr(colon + 1);
      path = path.substr(0, colon);
    }
    GameObject* target = FindInDocument(d, path);
    if (!target) {
      d.c.ErrorAt(ref.pointer, "the reference '@" + Excerpt(ref.path) + "' names no object");
      continue;
    }
    // An empty string means the assignment succeeded.
    std::string error = ref.assign(*target, component);
    if (!error.empty()) {
      d.c.ErrorAt(ref.pointer, "the reference '@" + Excerpt(ref.path) + "': " + error);
    }
  }
}

// Loads a template, whose file is itself one object entry. References are resolved even after
// build errors, so that both sorts of mistake are reported together.
std::unique_ptr<Asset> LoadTemplate(AssetDatabase& db, const std::string& name,
                                    std::string& error) {
  fs::path file = db.folders().content / "templates" / (name + ".json");
  const auto where = ErrorName(file, db.folders().content);
  Json json;
  if (!ReadJsonFile(file, where, json, error)) return nullptr;
  auto t = std::make_unique<Template>();
  // The context gets no name, which keeps ErrorName's file system query out of loads that succeed;
  // NamedErrors adds the name afterwards.
  ReadContext c("", &db);
  Document d{c, t->prototype, true};
  BuildObject(json, nullptr, d);
  ResolveRefs(d);
  if (!c.Errors().empty() || t->prototype.Roots().empty()) {
    error = c.Errors().empty() ? file.string() + ": no object" : NamedErrors(c, where);
    return nullptr;
  }
  return t;
}

// Loads a scene, whose entries each become a root object. Unlike a template, a scene may have no
// objects: an empty "objects" array loads without error.
std::unique_ptr<Asset> LoadScene(AssetDatabase& db, const std::string& name, std::string& error) {
  fs::path file = db.folders().content / "scenes" / (name + ".json");
  const auto where = ErrorName(file, db.folders().content);
  Json json;
  if (!ReadJsonFile(file, where, json, error)) return nullptr;
  auto scene = std::make_unique<SceneAsset>();
  ReadContext c("", &db);
  Document d{c, scene->prototype, false};
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    c.Error("a scene is {\"objects\": [...]}");
  } else {
    for (const auto& [key, value] : json.items()) {
      if (key != "objects") {
        ReadContext::Scope s(c, key);
        c.Error("unknown member '" + Excerpt(key) + "' of a scene");
      }
    }
    ReadContext::Scope s(c, "objects");
    const Json& objects = json["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      ReadContext::Scope si(c, i);
      BuildObject(objects[i], nullptr, d);
    }
  }
  ResolveRefs(d);
  if (!c.Errors().empty()) {
    error = NamedErrors(c, where);
    return nullptr;
  }
  return scene;
}

// Loads a data asset by creating the registered type and reading its fields. If the type is
// missing or unknown, an error is recorded, so the null pointer is caught by the error check
// before the final return.
std::unique_ptr<Asset> LoadData(AssetDatabase& db, const std::string& name, std::string& error) {
  fs::path file = db.folders().content / "data" / (name + ".json");
  const auto where = ErrorName(file, db.folders().content);
  Json json;
  if (!ReadJsonFile(file, where, json, error)) return nullptr;
  ReadContext c("", &db);
  std::unique_ptr<DataAsset> data;
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    c.Error("a data asset is {\"type\": \"Name\", ...}");
  } else {
    data = Registry::Instance().CreateData(json["type"].get<std::string>());
    if (!data) {
      ReadContext::Scope s(c, "type");
      c.Error("unknown data asset type '" + Excerpt(json["type"].get<std::string>()) + "'");
    } else {
      ReadFields(json, c, [&data](FieldVisitor& v) { data->Fields(v); });
    }
  }
  // A data asset has no object tree in which a path could be looked up, so each pending reference
  // becomes an error instead of being dropped silently.
  for (auto& ref : c.TakePendingRefs()) {
    c.ErrorAt(ref.pointer, "data assets cannot refer to scene objects");
  }
  if (!c.Errors().empty()) {
    error = NamedErrors(c, where);
    return nullptr;
  }
  return data;
}

// Gathers the names under which the loaders find the files: "levels/L1.json" below the base
// becomes "levels/L1", with forward slashes on every platform. A missing folder adds nothing and
// is no error. Sorting is needed because directory order is unspecified.
void CollectNames(const fs::path& folder, const fs::path& base, std::vector<std::string>& out) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path rel = fs::relative(entry.path(), base, ec);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
}

}  // namespace

// Fills `out` only on success; a file that cannot be read or parsed leaves it untouched.
bool ReadJsonFile(const fs::path& file, const std::function<std::string()>& where, Json& out,
                  std::string& error) {
  LocalFileError why;
  const std::optional<std::string> text = ReadLocalFile(file, kMaxContentFileBytes, why);
  if (!text) {
    error = where() + ": the file " + why.why;
    return false;
  }
  // Every error of the parser starts with the name it is given: it is given none, and the
  // file's name is put in front of the error.
  auto parsed = ParseJsonText(*text, "", error, kContentJsonLimits);
  if (!parsed) {
    error = where() + error;
    return false;
  }
  out = std::move(*parsed);
  return true;
}

// Has to run before these kinds are asked for, CheckContent included. The database keeps the
// loaders and calls them with an asset's name.
void RegisterContentKinds(AssetDatabase& db) {
  db.RegisterKind(std::string(Template::kAssetKind), LoadTemplate);
  db.RegisterKind(std::string(SceneAsset::kAssetKind), LoadScene);
  db.RegisterKind(std::string(DataAsset::kAssetKind), LoadData);
}

// Loads each file found in the three folders and collects the failures, sorted and without
// repeats. Eager loading is switched on before the first load, so that it holds for all of them.
std::vector<std::string> CheckContent(AssetDatabase& db) {
  db.LoadEagerly(true);
  std::vector<std::string> errors;
  const fs::path& root = db.folders().content;
  auto check = [&](std::string_view kind, const char* folder) {
    std::vector<std::string> names;
    CollectNames(root / folder, root / folder, names);
    for (const auto& name : names) {
      std::string why;
      if (!db.Find(kind, name, &why)) {
        // One failed load can report several errors, joined by line breaks in NamedErrors; they
        // are split so that each can be sorted and compared alone.
        std::stringstream lines(why);
        for (std::string line; std::getline(lines, line);) errors.push_back(line);
      }
    }
  };
  check(SceneAsset::kAssetKind, "scenes");
  check(Template::kAssetKind, "templates");
  check(DataAsset::kAssetKind, "data");
  std::sort(errors.begin(), errors.end());
  // unique removes only neighbours that are equal, so the sort has to come first.
  errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
  // A file that uses a broken one repeats its error after its own place ("levels/L1.json#/...:
  // templates/Star.json: ..."): the broken file's own line says it once.
  const std::set<std::string, std::less<>> reported(errors.begin(), errors.end());
  // A line is dropped if what follows one of its ": " separators is itself a reported line.
  // "scenes/A.json#/objects/0/template: templates/Star.json#/tag: expected a string" goes when the
  // part from "templates/" on is also in the set. Later separators are tried too, for errors
  // passed on through several files. The set holds copies of the strings, because erase_if moves
  // the vector's elements while it runs.
  std::erase_if(errors, [&reported](const std::string& line) {
    for (std::size_t at = line.find(": "); at != std::string::npos; at = line.find(": ", at + 2)) {
      if (reported.contains(std::string_view(line).substr(at + 2))) return true;
    }
    return false;
  });
  return errors;
}

}  // namespace lf
