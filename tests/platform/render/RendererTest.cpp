/*
 * Checks the order in which sprite and trail renderers are drawn, and the path of a
 * SpriteRenderer's fields from scene JSON through a prototype to an instance and back to JSON. The
 * order test works on objects made directly in a test engine. The content tests instead write a
 * small project and scene to a temporary folder and load them through an asset database. They
 * replace the shared ProjectSettings, whose list of sorting layers decides which names a scene may
 * use.
 */
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/BuildInfo.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// The game's project sorts "Background", "Default", "Foreground", back to front.
TEST(RendererTest, DrawOrderIsSortingLayerThenOrderThenCreation) {
  struct Case {
    const char* name;
    const char* layer;
    int order;
    bool sprite;  // else a trail, which sorts the same way
  };
  // Creation order is shuffled against the expected order: back-3 is made last but drawn first,
  // for its layer and order. back5 and back5b tie on both, so the earlier one comes first. A layer
  // name set in code that the project lacks is no error: unknown lands after mid and before
  // Foreground.
  const Case created[] = {
      {"front", "Foreground", 0, true},   {"back5", "Background", 5, true},
      {"mid", "Default", 0, false},       {"mid-1", "Default", -1, true},
      {"back5b", "Background", 5, true},  {"unknown", "NoSuchLayer", 0, true},
      {"back-3", "Background", -3, true},
  };
  const std::vector<std::string> expected = {"back-3", "back5",   "back5b", "mid-1",
                                             "mid",    "unknown", "front"};

  test::TestEngine t;
  for (const Case& c : created) {
    GameObject& o = t.world().CreateObject(c.name);
    // The cast gives both arms of the conditional a common type; the two component classes do not
    // convert to each other.
    Renderer& r = c.sprite ? static_cast<Renderer&>(o.AddComponent<SpriteRenderer>())
                           : o.AddComponent<TrailRenderer>();
    r.sortingLayer = c.layer;
    r.sortingOrder = c.order;
  }
  auto names = [] {
    std::vector<std::string> out;
    for (Renderer* r : RenderersInDrawOrder()) out.push_back(r->gameObject().Name());
    return out;
  };
  EXPECT_EQ(names(), expected);

  // Only active renderers are drawn, and an object destroyed this frame is not drawn in it.
  t.world().Find("mid")->SetActive(false);
  t.world().Find("back5")->GetComponent<SpriteRenderer>()->Enabled(false);
  t.world().Destroy(*t.world().Find("front"));
  EXPECT_EQ(names(), (std::vector<std::string>{"back-3", "back5b", "mid-1", "unknown"}));
  // The frame removes front for good. When mid is active again it returns to its place by
  // creation, ahead of unknown, rather than going to the end.
  t.Frames(1);
  t.world().Find("mid")->SetActive(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"back-3", "back5b", "mid-1", "mid", "unknown"}));
}

class SpriteRendererContentTest : public ::testing::Test {
 protected:
  // Loads a scene whose only object has `component`; returns the error text, if any.
  std::string Load(const std::string& component) {
    std::ofstream(dir.path() / "project.json")
        << R"({"scenes": ["Main"], "sortingLayers": ["Back", "Default", "Front"]})";
    fs::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "Main.json")
        << R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
    std::string error;
    // The settings must be current before the scene is read, since its sortingLayer names are
    // checked against them.
    ProjectSettings::Current() = ProjectSettings::Load(dir.path() / "project.json", error);
    RegisterRenderTypes();
    // The temporary folder supplies the scene, and the game's own asset folder supplies the star
    // sprite.
    db = std::make_unique<AssetDatabase>(AssetDatabase::Folders{dir.path(), build::kAssetDir});
    RegisterEngineAssetKinds(*db);
    scene = db->Get<SceneAsset>("Main", &error);
    return error;
  }
  // The settings outlive the fixture, so they are reset to keep Back and Front out of later tests.
  void TearDown() override { ProjectSettings::Current() = ProjectSettings(); }

  test::TempDir dir;
  // Held for the whole test, as scene is a plain pointer obtained from it.
  std::unique_ptr<AssetDatabase> db;
  const SceneAsset* scene = nullptr;
};

TEST_F(SpriteRendererContentTest, FieldsAreReadCopiedAndDumped) {
  ASSERT_EQ(Load(R"({"type": "SpriteRenderer", "sprite": "star", "color": "#FF000080",
                     "flipX": true, "sortingLayer": "Front", "sortingOrder": 3})"),
            "");
  World world;
  // Checking an instance rather than the prototype covers the copying of fields as well as their
  // reading.
  GameObject& copy = world.Instantiate(*scene->prototype.Roots()[0]);
  const SpriteRenderer& r = *copy.GetComponent<SpriteRenderer>();
  ASSERT_NE(r.sprite, nullptr);
  EXPECT_EQ(r.sprite->Name(), "star");
  // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(r.color.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(r.flipX);
  EXPECT_FALSE(r.flipY);
  EXPECT_EQ(r.sortingLayer, "Front");
  EXPECT_EQ(r.sortingOrder, 3);
  // The index is the place in the project's list: Back 0, Default 1, Front 2.
  EXPECT_EQ(r.SortingLayerIndex(), 2);

  WriteContext context;
  // Fields is not const, and the cast is allowed because the instance itself is not a const
  // object.
  Json dump = WriteFields(context, true,
                          [&](FieldVisitor& v) { const_cast<SpriteRenderer&>(r).Fields(v); });
  EXPECT_EQ(dump["sprite"], "star");
  // A colour read from hex is dumped as four numbers, while the sprite is dumped by name.
  EXPECT_EQ(dump["color"], Json::array({1.0f, 0.0f, 0.0f, 128 / 255.0f}));
  EXPECT_EQ(dump["sortingLayer"], "Front");
}

TEST_F(SpriteRendererContentTest, ASortingLayerTheProjectLacksIsAnError) {
  // The file is named from the content folder's parent.
  using ::testing::EndsWith;
  EXPECT_THAT(
      Load(R"({"type": "SpriteRenderer", "sortingLayer": "Foreground"})"),
      EndsWith("/scenes/Main.json#/objects/0/components/0/sortingLayer: unknown sorting layer "
               "'Foreground' (the project has Back, Default, Front)"));
  // A number is refused even though 2 would be a valid index in the list, and a trail's layer is
  // checked like a sprite's.
  EXPECT_THAT(
      Load(R"({"type": "TrailRenderer", "sortingLayer": 2})"),
      EndsWith("/scenes/Main.json#/objects/0/components/0/sortingLayer: expected a string"));
}

}  // namespace
}  // namespace lf
