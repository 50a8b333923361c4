/*
 * Writes small JSON content into a temporary folder, loads it through an AssetDatabase and checks
 * the resulting objects or the error text. The fixture registers the test types and writes a
 * template named Thing, then LoadScene writes a scene, builds a new database and fetches the scene
 * from it. Settings and registered types are process-wide, while the files and the database belong
 * to one test. Most failures are recognised by file name and JSON pointer, so renaming a file or
 * reordering a snippet changes the expected messages.
 */
#include "platform/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/BuildInfo.h"
#include "platform/content/LazyAsset.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/data/DataAsset.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace lf {

enum class Mood { Calm, Busy };

}  // namespace lf

// The names stand in the order of the enumerators, so "Busy" in a file reads as Mood::Busy.
LF_ENUM_NAMES(lf::Mood, "Calm", "Busy");

namespace lf {
namespace {

namespace fs = std::filesystem;

// A plain struct can be an element of a component's list as long as it has Fields. Errors inside
// it carry its index, as in entries/0/name.
struct Entry {
  std::string name;
  int price = 0;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("price", price);
  }
};

// Has one field for each kind of value the loader is tested on, so a single JSON object can
// exercise them together.
class Probe final : public Component {
  LF_COMPONENT(Probe)

 public:
  int number = 0;
  float real = 0;
  bool flag = false;
  std::string text;
  Vector2 point;
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  Ref<GameObject> object;
  Ref<test::Recorder> recorder;
  const Template* prefab = nullptr;
  const Sprite* sprite = nullptr;
  std::vector<Entry> entries;
  float share = 0;

  // The strings are the member names accepted in JSON. A member not listed here makes the load
  // fail as an unknown field, as the misspelt "nmber" shows below.
  void Fields(FieldVisitor& v) override {
    v("number", number);
    v("real", real);
    v("flag", flag);
    v("text", text);
    v("point", point);
    v("tint", tint);
    v("mood", mood);
    v("mask", mask);
    v("object", object);
    v("recorder", recorder);
    v("prefab", prefab);
    v("sprite", sprite);
    v("entries", entries);
    // The pair bounds the value and includes both ends: 1 loads, while 1.5 and -0.1 are refused.
    v("share", share, {0, 1});
    // The value passed is a temporary worked out from number, so there is no stored member behind
    // "doubled".
    v.State("doubled", number * 2);
  }
};

// A catalogue of templates loaded when asked for, as the level catalogue is.
class Shelf final : public DataAsset {
  LF_DATA_ASSET(Shelf)

 public:
  // Each item holds a name first and gives its template only when Get is called. A null in the
  // JSON list still takes up a place, as an item that tests false.
  std::vector<LazyAsset<Template>> items;
  void Fields(FieldVisitor& v) override { v("items", items); }
};

// A content folder written by the test itself.
class ContentFolder {
 public:
  // Layer 8 is "Ball" and layer 0 is "Default". The expected layer numbers and mask bits in the
  // tests below come from this table.
  ContentFolder() {
    Write("project.json", R"({"scenes": ["Main"], "layers": {"0": "Default", "8": "Ball"}})");
  }
  void Write(const std::string& file, const std::string& text) {
    // Parent folders are made first because opening an output file does not create them.
    fs::create_directories((dir_.path() / file).parent_path());
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before a loader opens the file. Writing the same name again replaces its
    // contents.
    std::ofstream(dir_.path() / file) << text;
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  test::TempDir dir_;
};

class ContentTest : public ::testing::Test {
 protected:
  // Runs before each test, so the same types are registered repeatedly with the one Registry
  // instance. They have to be there before a load, since a component is looked up by its type
  // name.
  void SetUp() override {
    Registry::Instance().Component<Probe>();
    Registry::Instance().Component<test::Recorder>();
    Registry::Instance().Data<Shelf>();
    std::string error;
    ProjectSettings::Current() = ProjectSettings::Load(folder.path() / "project.json", error);
    // The "@Part" reference points to a child inside the same template, which lets a test check
    // that copies do not share their parts. The only Recorder sits on that child, not on the root.
    folder.Write("templates/Thing.json", R"({
      "name": "Thing", "layer": "Ball", "scale": [2, 3],
      "components": [{"type": "Probe", "number": 1, "object": "@Part"}],
      "children": [{"name": "Part", "pos": [0, 1], "components": [{"type": "Recorder"}]}]
    })");
  }

  // Loads scene "Main" with `objects` as its object list; returns the error text, if any.
  std::string LoadScene(const std::string& objects) {
    // The text is inserted without being checked, so a test can pass broken JSON on purpose. The
    // surrounding object is written on the first line and adds one level of nesting.
    folder.Write("scenes/Main.json", "{\"objects\": " + objects + "}");
    std::string error;
    // Current settings outlive a single test, so they are read again from this test's own folder
    // before its layer names are needed.
    ProjectSettings::Current() = ProjectSettings::Load(folder.path() / "project.json", error);
    // A new database for each load keeps results cached by an earlier call from hiding a change to
    // the file. The old one is destroyed here, so a scene from a previous call must no longer be
    // used. The second folder supplies the real assets, such as the sprite "star", that the test
    // folder does not contain.
    db = std::make_unique<AssetDatabase>(AssetDatabase::Folders{folder.path(), build::kAssetDir});
    RegisterEngineAssetKinds(*db);
    // A failed load gives null here as well as an error text, and the tests check both.
    scene = db->Get<SceneAsset>("Main", &error);
    return error;
  }

  ContentFolder folder;
  std::unique_ptr<AssetDatabase> db;
  const SceneAsset* scene = nullptr;
};

// References take two forms: "@Target" names an object, and "@Target:Recorder" names a component
// on it. Holder is inactive, yet its components are read and its references resolved all the same.
TEST_F(ContentTest, ReadsEveryKindOfFieldAndResolvesReferences) {
  std::string error = LoadScene(R"([
    {"name": "Target", "components": [{"type": "Recorder", "label": "t"}]},
    {"name": "Holder", "active": false, "pos": [1, 2, 3], "rot": 45, "scale": 0.5,
     "components": [{"type": "Probe", "number": 4, "real": 2.5, "flag": true, "text": "hi",
                     "point": [1, 2], "tint": "#FF000080", "mood": "Busy", "mask": ["Ball", 0],
                     "object": "@Target", "recorder": "@Target:Recorder", "prefab": "Thing",
                     "sprite": "star", "entries": [{"name": "A", "price": 5}]}]}
  ])");
  ASSERT_EQ(error, "");
  const auto& roots = scene->prototype.Roots();
  ASSERT_EQ(roots.size(), 2u);
  const GameObject& holder = *roots[1];
  EXPECT_FALSE(holder.ActiveSelf());
  EXPECT_EQ(holder.transform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(holder.transform().LocalRotation(), 45);
  // A single number for scale applies to all three axes.
  EXPECT_EQ(holder.transform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  const Probe& p = *holder.GetComponent<Probe>();
  EXPECT_EQ(p.number, 4);
  EXPECT_EQ(p.real, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.text, "hi");
  EXPECT_EQ(p.point, (Vector2{1, 2}));
  // The last two hex digits are alpha: 0x80 is 128, which gives 128 / 255, about 0.502. The
  // comparison allows a small tolerance for float rounding.
  EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p.mood, Mood::Busy);
  // A mask may mix layer names and numbers. "Ball" is layer 8 and sets bit 8, and 0 sets bit 0, so
  // the result is 256 + 1 = 257.
  EXPECT_EQ(p.mask.bits, (1u << 8) | 1u);
  EXPECT_EQ(p.object.get(), roots[0]);
  EXPECT_EQ(p.recorder.get(), roots[0]->GetComponent<test::Recorder>());
  ASSERT_NE(p.prefab, nullptr);
  EXPECT_EQ(p.prefab->Root().Name(), "Thing");
  ASSERT_NE(p.sprite, nullptr);
  // This size comes from the real sprite asset, so changing that asset's size breaks this line.
  EXPECT_EQ(p.sprite->Size(), (Vector2{0.9f, 0.9f}));
  ASSERT_EQ(p.entries.size(), 1u);
  EXPECT_EQ(p.entries[0].price, 5);
}

TEST_F(ContentTest, TemplatesAreCopiedWithTheirOwnReferencesAndCanBeChanged) {
  // For First, the Probe entry changes the copy's existing Probe: number becomes 9, but the
  // "@Part" reference from the template stays. The Recorder entry adds a component, since the
  // template's root has none. The second object gives no changes and keeps the template's name and
  // values.
  std::string error = LoadScene(R"([
    {"template": "Thing", "name": "First", "pos": [5, 0],
     "components": [{"type": "Probe", "number": 9}, {"type": "Recorder", "label": "added"}]},
    {"template": "Thing"}
  ])");
  ASSERT_EQ(error, "");
  const GameObject& first = *scene->prototype.Roots()[0];
  const GameObject& second = *scene->prototype.Roots()[1];
  EXPECT_EQ(first.Name(), "First");
  EXPECT_EQ(second.Name(), "Thing");
  EXPECT_EQ(first.Layer(), 8);
  // The template gives only two scale numbers, and z then stays 1. For the position below, a
  // missing z is 0.
  EXPECT_EQ(first.transform().LocalScale(), (Vector3{2, 3, 1}));
  EXPECT_EQ(first.transform().LocalPosition(), (Vector3{5, 0, 0}));
  EXPECT_EQ(first.GetComponent<Probe>()->number, 9);
  EXPECT_EQ(second.GetComponent<Probe>()->number, 1);
  EXPECT_NE(first.GetComponent<test::Recorder>(), nullptr);
  // Each copy's reference points at its own part.
  EXPECT_EQ(first.GetComponent<Probe>()->object.get(), &first.transform().GetChild(0).gameObject());
  EXPECT_EQ(second.GetComponent<Probe>()->object.get(),
            &second.transform().GetChild(0).gameObject());
}

TEST_F(ContentTest, ErrorsNameTheFileAndTheJsonPointer) {
  struct Case {
    const char* objects;
    const char* error;
  };
  // The pointer goes as deep as the fault: to the component for an unknown type, to the member for
  // a bad value, and through the list index for an entry. In the "@A" case the object is found,
  // but it has no Recorder for the field to refer to.
  const Case cases[] = {
      {R"([{"name": "A", "components": [{"type": "Nope"}]}])",
       "scenes/Main.json#/objects/0/components/0: unknown component 'Nope'"},
      {R"([{"name": "A", "components": [{"type": "Probe", "nmber": 1}]}])",
       "scenes/Main.json#/objects/0/components/0/nmber: unknown field 'nmber'"},
      {R"([{"name": "A", "components": [{"type": "Probe", "number": "one"}]}])",
       "scenes/Main.json#/objects/0/components/0/number: expected an integer"},
      {R"([{"name": "A", "components": [{"type": "Probe", "tint": "red"}]}])",
       "scenes/Main.json#/objects/0/components/0/tint: expected a colour"},
      {R"([{"name": "A", "components": [{"type": "Probe", "object": "@Nowhere"}]}])",
       "scenes/Main.json#/objects/0/components/0/object: the reference '@Nowhere' names no object"},
      {R"([{"name": "A", "components": [{"type": "Probe", "recorder": "@A"}]}])",
       "scenes/Main.json#/objects/0/components/0/recorder: the reference '@A': 'A' has no "
       "component"},
      {R"([{"name": "A", "components": [{"type": "Probe", "prefab": "Missing"}]}])",
       "scenes/Main.json#/objects/0/components/0/prefab:"},
      {R"([{"name": "A", "components": [{"type": "Probe", "sprite": "no_such_sprite"}]}])",
       "scenes/Main.json#/objects/0/components/0/sprite: unknown sprite 'no_such_sprite'"},
      {R"([{"name": "A", "layer": "Nope"}])", "scenes/Main.json#/objects/0/layer: unknown layer"},
      {R"([{"name": "A", "colour": 1}])", "scenes/Main.json#/objects/0/colour: unknown member"},
      {R"([{"pos": [0, 0]}])", "scenes/Main.json#/objects/0: an object needs a \"name\""},
      {R"([{"name": "A", "components": [{"type": "Probe", "entries": [{"name": 3}]}]}])",
       "scenes/Main.json#/objects/0/components/0/entries/0/name: expected a string"},
  };
  for (const Case& c : cases) {
    std::string error = LoadScene(c.objects);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.objects << "\n gave: " << error;
    EXPECT_EQ(scene, nullptr);
  }
}

TEST_F(ContentTest, MalformedJsonSaysWhichLine) {
  std::string error = LoadScene("[\n{\"name\": \"A\",,}\n]");
  EXPECT_NE(error.find("Main.json:2: malformed JSON"), std::string::npos) << error;
}

TEST_F(ContentTest, ParsedContentIsCached) {
  ASSERT_EQ(LoadScene(R"([{"template": "Thing"}])"), "");
  // Taken after the first load, which also had to read the Thing template. Asking again must
  // return the same pointer without raising the count.
  std::size_t loads = db->LoadCount();
  std::string error;
  EXPECT_EQ(db->Get<SceneAsset>("Main", &error), scene);
  EXPECT_EQ(db->LoadCount(), loads);
}

TEST_F(ContentTest, CheckingContentListsEveryError) {
  // Each of the three files has one fault of a different kind, so one error per file is expected.
  // Thing.json from SetUp is valid and adds none.
  folder.Write("scenes/Main.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  folder.Write("templates/Broken.json",
               R"({"name": "B", "components": [{"type": "Probe", "x": 1}]})");
  folder.Write("data/Bad.json", R"({"type": "NoSuchData"})");
  AssetDatabase fresh({folder.path(), build::kAssetDir});
  RegisterEngineAssetKinds(fresh);
  std::vector<std::string> errors = CheckContent(fresh);
  // The count has to stop the test on failure because the lines below index into the list. They
  // also rely on the order data, scenes, templates.
  ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("data/Bad.json#/type: unknown data asset type"), std::string::npos);
  EXPECT_NE(errors[1].find("scenes/Main.json#/objects/0/components/0: unknown component"),
            std::string::npos);
  EXPECT_NE(errors[2].find("templates/Broken.json#/components/0/x: unknown field"),
            std::string::npos);
}

// Numbers a float or the field's integer cannot hold, and places the physics cannot hold, stop
// the load instead of reaching the game as infinities or wrapped integers.
TEST_F(ContentTest, ValuesOutOfRangeAreErrors) {
  struct Case {
    const char* objects;
    const char* error;
  };
  // The values probe different limits. 1e39 fits a double but not a float, whose largest value is
  // about 3.4e38, while -2e5 fits a float and is refused as a position. 2147483648 is one more
  // than a 32-bit int holds, and 4294967296 is 2 to the power 32, which would become 0 if cut to
  // 32 bits. 18446744073709551615 would turn into -1 if it were converted to a signed integer.
  const Case cases[] = {
      {R"([{"name": "A", "pos": [1e308, 0]}])", "scenes/Main.json#/objects/0/pos: the number"},
      {R"([{"name": "A", "pos": [0, -2e5]}])", "scenes/Main.json#/objects/0/pos: the value"},
      {R"([{"name": "A", "rot": 1e300}])", "scenes/Main.json#/objects/0/rot: the number"},
      {R"([{"name": "A", "scale": 1e39}])", "scenes/Main.json#/objects/0/scale: the number"},
      {R"([{"name": "A", "scale": [1, 3e5]}])", "scenes/Main.json#/objects/0/scale: the value"},
      {R"([{"name": "A", "layer": 4294967296}])", "scenes/Main.json#/objects/0/layer: unknown"},
      {R"([{"name": "A", "components": [{"type": "Probe", "real": -1e39}]}])",
       "components/0/real: the number -1e+39 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "number": 2147483648}]}])",
       "components/0/number: the integer 2147483648 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "number": 18446744073709551615}]}])",
       "components/0/number: the integer 18446744073709551615 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "mood": 99999999999}]}])",
       "components/0/mood: the integer 99999999999 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "mask": 4294967296}]}])",
       "components/0/mask: the layer mask 4294967296 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "point": [0, 1e40]}]}])",
       "components/0/point: the number 1e+40 is out of range"},
      // A number a float holds may still be far beyond what content means.
      {R"([{"name": "A", "components": [{"type": "Probe", "real": 1e30}]}])",
       "components/0/real: the number 1e+30 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "share": 1.5}]}])",
       "components/0/share: the number 1.5 is outside 0 to 1"},
      {R"([{"name": "A", "components": [{"type": "Probe", "share": -0.1}]}])",
       "components/0/share: the number -0.1 is outside 0 to 1"},
      {R"([{"name": "A", "components": [{"type": "Probe", "tint": [1.8e19, 0, 0, 1]}]}])",
       "components/0/tint: the number 1.8e+19 is out of range"},
      {R"([{"name": "A", "components": [{"type": "Probe", "tint": [1, 0, 1.5]}]}])",
       "components/0/tint: a colour's channels lie in 0 to 1"},
      {R"([{"name": "A", "components": [{"type": "Rigidbody2D", "angularDamping": 1e30}]}])",
       "components/0/angularDamping: the number 1e+30"},
      {R"([{"name": "A", "components": [{"type": "Rigidbody2D", "mass": 0}]}])",
       "components/0/mass: the number 0 is outside 0.001 to 10000"},
      {R"([{"name": "A", "rect": {"anchoredPosition": [0, 1.2e38]}}])",
       "objects/0/rect/anchoredPosition: the number 1.2e+38 is out of range"},
  };
  // The Rigidbody2D cases need the engine's own components registered, which SetUp does not do.
  // Without this they would fail as unknown components before a number was looked at.
  RegisterEngineTypes();
  for (const Case& c : cases) {
    std::string error = LoadScene(c.objects);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.objects << "\n gave: " << error;
    // Makes sure a case fails for its value and not because the field it names does not exist.
    EXPECT_EQ(error.find("unknown field"), std::string::npos) << error;
    EXPECT_EQ(scene, nullptr);
  }
  // The upper end of the range is itself allowed.
  EXPECT_EQ(LoadScene(R"([{"name": "A", "components": [{"type": "Probe", "share": 1}]}])"), "");
}

TEST_F(ContentTest, NestingDeeperThanContentEverIsRefused) {
  // With the scene's own object around them, 65 arrays make 66 levels. The second depth writes
  // about 600000 bytes, still below the file size limit tested further down, so the message must
  // be about nesting. It is also deep enough to exhaust the stack of a reader that recurses once
  // per level.
  for (std::size_t depth : {std::size_t{65}, std::size_t{300000}}) {
    std::string error = LoadScene(std::string(depth, '[') + std::string(depth, ']'));
    EXPECT_NE(error.find("Main.json: nested deeper than 64 levels"), std::string::npos) << error;
    EXPECT_EQ(scene, nullptr);
  }
  // Brackets inside strings are text, not nesting.
  EXPECT_EQ(LoadScene(R"([{"name": ")" + std::string(200, '[') + R"("}])"), "");
}

TEST_F(ContentTest, NumbersBeyondADoubleAreMalformedJson) {
  // A double ends near 1.8e308, so 2e308 fails while the JSON is being parsed and the message has
  // no pointer to a member. By contrast, 1e308 parses and is refused later by the field that reads
  // it.
  std::string error = LoadScene(R"([{"name": "A", "pos": [2e308, 0]}])");
  EXPECT_NE(error.find("Main.json: malformed JSON"), std::string::npos) << error;
  EXPECT_EQ(scene, nullptr);
}

// Content is parsed within limits that the game's own stays far inside, and refused at the first
// value past one, in one line that quotes no more than a short part of the input.
TEST_F(ContentTest, ContentOverItsLimitsIsRefusedInOneShortLine) {
  // Builds a JSON array of n copies of item, with a comma before each one but the first.
  auto many = [](std::size_t n, const std::string& item) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out + "]";
  };
  struct Case {
    std::string objects;
    std::string error;
  };
  // Each input passes one limit while staying within the others. With 4097 items, index 4096 is
  // the first one too many. Twenty arrays of 4000 zeros are each short enough, but hold 80000
  // values together, more than 65536. The trailing spaces add no values and only make the file too
  // large.
  const Case cases[] = {
      {many(4097, R"({"name": "A"})"), "Main.json#/objects/4096: an array of more than 4096 items"},
      {R"([{"name": ")" + std::string(1025, 'n') + R"("}])",
       "Main.json#/objects/0/name: a string longer than 1024 bytes"},
      {R"([{"name": "A", ")" + std::string(100000, 'k') + R"(": 1}])",
       "Main.json#/objects/0/kkkkkkkk"},
      {many(20, many(4000, "0")), "Main.json: more than 65536 values"},
      {R"([{"name": "A", "tag": "x", "name": "B"}])",
       "Main.json#/objects/0/name: the member 'name' appears twice"},
      {R"([{"name": "A"}])" + std::string(1 << 20, ' '),
       "Main.json: the file is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    std::string error = LoadScene(c.objects);
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
    // A message must stay on one line and under 300 characters, even when the offending name is
    // 100000 characters long.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_EQ(scene, nullptr);
  }
}

// A name is joined onto its folder: one that is absolute or climbs out would open any file.
TEST_F(ContentTest, NamesThatLeaveTheirFolderAreRefused) {
  // This names a template that exists, without its .json ending as references do, so the refusal
  // comes from the form of the name and not from a missing file.
  const std::string thing = (folder.path() / "templates" / "Thing").string();
  const std::string star = (fs::path(build::kAssetDir) / "sprites" / "star").string();
  // The third name goes down into "sub" and then climbs out twice, so looking only at how a name
  // begins would not catch it. "./Thing" stays inside the folder and is refused all the same, as
  // is the empty name.
  const std::string names[] = {
      R"("prefab": ")" + thing + "\"",
      R"("prefab": "../templates/Thing")",
      R"("prefab": "sub/../../templates/Thing")",
      R"("prefab": "./Thing")",
      R"("prefab": "")",
      R"("sprite": ")" + star + "\"",
      R"("sprite": "../sprites/star")",
  };
  for (const std::string& name : names) {
    std::string error =
        LoadScene(R"([{"name": "A", "components": [{"type": "Probe", )" + name + "}]}]");
    EXPECT_NE(error.find("is not a relative name inside its folder"), std::string::npos)
        << name << "\n gave: " << error;
    EXPECT_EQ(scene, nullptr);
  }
  // The "template" member of an object follows the same rule as a component's field.
  EXPECT_NE(LoadScene(R"([{"template": "../templates/Thing"}])").find("not a relative name"),
            std::string::npos);
}

TEST_F(ContentTest, ProjectSettingsRefuseAGravityOutOfRange) {
  folder.Write("project.json", R"({"scenes": ["Main"], "gravity": [0, -1e300]})");
  std::string error;
  ProjectSettings settings = ProjectSettings::Load(folder.path() / "project.json", error);
  EXPECT_NE(error.find("gravity"), std::string::npos) << error;
  // When gravity is refused, the settings returned still hold -9.81 for y and nothing of the bad
  // value.
  EXPECT_EQ(settings.gravity[1], -9.81f);
}

TEST_F(ContentTest, NamedAssetsLoadOnFirstUseAndTheCheckLoadsThemAll) {
  folder.Write("templates/Broken.json", R"({"name": "B", "components": [{"type": "Nope"}]})");
  // The four items cover the outcomes in turn: a template that loads, one whose file has an error,
  // one without a file, and no name at all.
  folder.Write("data/Shelf.json",
               R"({"type": "Shelf", "items": ["Thing", "Broken", "Missing", null]})");
  AssetDatabase lazy({folder.path(), build::kAssetDir});
  RegisterEngineAssetKinds(lazy);
  std::string error;
  const Shelf* shelf = lazy.Get<Shelf>("Shelf", &error);
  ASSERT_NE(shelf, nullptr) << error;
  EXPECT_TRUE(lazy.Loaded<Template>().empty()) << "reading the catalogue loaded a template";
  ASSERT_EQ(shelf->items.size(), 4u);
  // An item tests true when it has a name, whether or not that name can be loaded, so Broken and
  // Missing count as set here.
  EXPECT_TRUE(shelf->items[0] && shelf->items[1] && shelf->items[2]);
  EXPECT_FALSE(shelf->items[3]);

  const Template* thing = shelf->items[0].Get();
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->Root().Name(), "Thing");
  // Getting one item loads that template alone and leaves its neighbours unread.
  EXPECT_EQ(lazy.Loaded<Template>().size(), 1u);
  // A second Get returns the same template, so the pointer can be compared.
  EXPECT_EQ(shelf->items[0].Get(), thing);

  // A layout that does not load says why, naming its file, each time it is asked for.
  struct Case {
    std::size_t item;
    const char* why;
  };
  for (const Case& c : {Case{1, "templates/Broken.json#/components/0: unknown component 'Nope'"},
                        Case{2, "templates/Missing.json: the file"}}) {
    // Asking twice shows that a failure is not reported only the first time: the second call also
    // returns null and fills in the reason.
    for (int ask = 0; ask < 2; ++ask) {
      std::string why;
      EXPECT_EQ(shelf->items[c.item].Get(&why), nullptr);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }

  // The check loads every name at once: the missing one is an error of the catalogue, the broken
  // one an error of its own file, said once.
  AssetDatabase checked({folder.path(), build::kAssetDir});
  RegisterEngineAssetKinds(checked);
  const std::vector<std::string> errors = CheckContent(checked);
  // Broken is reached both through the catalogue and as a file of its own, yet gives one error.
  // The settings list a scene "Main" that this test never writes, and that adds no error either.
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("data/Shelf.json#/items/2: "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("templates/Missing.json: the file"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("templates/Broken.json#/components/0: unknown component"),
            std::string::npos)
      << errors[1];
}

TEST_F(ContentTest, NamesToLoadLaterAreCheckedWhenRead) {
  // The three lists hold a name that climbs out of the folder, an empty name and a value that is
  // not a string. Loading late does not put off these checks.
  for (const char* items : {R"(["../templates/Thing"])", R"([""])", R"([3])"}) {
    folder.Write("data/Shelf.json", std::string(R"({"type": "Shelf", "items": )") + items + "}");
    // This local database hides the fixture's db, and each list gets a new one so that no earlier
    // result is reused.
    AssetDatabase db({folder.path(), build::kAssetDir});
    RegisterEngineAssetKinds(db);
    std::string error;
    // One bad item refuses the whole catalogue.
    EXPECT_EQ(db.Get<Shelf>("Shelf", &error), nullptr) << items;
    EXPECT_NE(error.find("data/Shelf.json#/items/0: "), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lf
