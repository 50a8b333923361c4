/*
 * Checks how a camera maps world points to screen pixels and back, and which camera counts as the
 * main one. Each conversion runs in an engine built with a chosen screen size, because the scale
 * comes from the screen's height and the camera's orthographicSize together. World y points up and
 * screen y down. A screen point's z is its distance in front of the camera, which the way back
 * needs to recover the world z.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "RenderTesting.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Video.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

// The object gets no tag, so a test that needs a tagged camera sets it itself. The size is half
// the visible height in world units: 9.6 on a 1920 px high screen gives 1920 / 19.2 = 100 px per
// unit.
Camera& AddCamera(World& world, const std::string& name, Vector3 position, float size) {
  GameObject& o = world.CreateObject(name);
  o.transform().Position(position);
  Camera& camera = o.AddComponent<Camera>();
  camera.orthographicSize = size;
  return camera;
}

TEST(CameraTest, WorldAndScreenPointsConvertBothWays) {
  struct Case {
    int width, height;
    float size;
    Vector3 camera;
    Vector3 world;
    Vector3 screen;
  };
  // The last case, traced: the point is one unit right of the camera and one above it, at 1920 /
  // 10 = 192 px per unit, so x = 540 + 192 = 732, y = 960 - 192 = 768 and z = 2 - (-10) = 12.
  const Case cases[] = {
      // The reference screen: 100 px per unit, the camera's position at the centre.
      {1080, 1920, 9.6f, {0, 0, -10}, {0, 0, 0}, {540, 960, 10}},
      {1080, 1920, 9.6f, {0, 0, -10}, {-5.4f, 9.6f, 0}, {0, 0, 10}},
      {1080, 1920, 9.6f, {0, 0, -10}, {5.4f, -9.6f, 0}, {1080, 1920, 10}},
      {1080, 1920, 9.6f, {0, 0, -10}, {1, 1, 0}, {640, 860, 10}},
      // A taller screen shows the same height: 125 px per unit.
      {1080, 2400, 9.6f, {0, 0, -10}, {0, 0, 0}, {540, 1200, 10}},
      {1080, 2400, 9.6f, {0, 0, -10}, {-4.32f, 9.6f, 0}, {0, 0, 10}},
      {1080, 2400, 9.6f, {0, 0, -10}, {1, -2, 0}, {665, 1450, 10}},
      // The window's default size: 50 px per unit.
      {540, 960, 9.6f, {0, 0, -10}, {2, 3, 0}, {370, 330, 10}},
      {540, 960, 9.6f, {0, 0, -10}, {5.4f, -9.6f, 0}, {540, 960, 10}},
      // A camera away from the origin, zoomed in (192 px per unit), the point behind the plane.
      {1080, 1920, 5, {3, -1, -10}, {3, -1, 0}, {540, 960, 10}},
      {1080, 1920, 5, {3, -1, -10}, {4, 0, 2}, {732, 768, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " +
                 std::to_string(c.size) + " world (" + std::to_string(c.world.x) + ", " +
                 std::to_string(c.world.y) + ")");
    // A new engine for each case leaves this untagged camera as the only one, so
    // MainCameraWorldToScreen below must use it.
    test::TestEngine t(test::ScreenOf(c.width, c.height));
    Camera& camera = AddCamera(t.world(), "Main Camera", c.camera, c.size);
    ASSERT_EQ(Screen::Width(), c.width);
    ASSERT_EQ(Screen::Height(), c.height);

    Vector3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-4);

    Vector3 back = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    EXPECT_NEAR(back.z, c.world.z, 1e-4);

    std::string why;
    auto harness = MainCameraWorldToScreen(c.world, why);
    ASSERT_TRUE(harness) << why;
    EXPECT_NEAR(harness->x, c.screen.x, 1e-3);
    EXPECT_NEAR(harness->y, c.screen.y, 1e-3);
  }
}

TEST(CameraTest, ScreenPointsSurviveARoundTripAtAnySize) {
  test::TestEngine t(test::ScreenOf(720, 1600));
  Camera& camera = AddCamera(t.world(), "Camera", {-2.5f, 7, -10}, 6.3f);
  // The points include the last pixel, fractions of a pixel, and depth 0, which is the camera's
  // own plane.
  for (Vector3 p : {Vector3{0, 0, 10}, Vector3{719, 1599, 10}, Vector3{13.5f, 901.25f, 3},
                    Vector3{360, 800, 0}}) {
    Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-4);
  }
}

TEST(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstActiveOne) {
  test::TestEngine t;
  std::string why;
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_FALSE(MainCameraWorldToScreen({0, 0, 0}, why));
  EXPECT_EQ(why, "there is no main camera");

  Camera& plain = AddCamera(t.world(), "Plain", {0, 0, -10}, 5);
  Camera& tagged = AddCamera(t.world(), "Tagged", {0, 0, -10}, 5);
  Camera& alsoTagged = AddCamera(t.world(), "AlsoTagged", {0, 0, -10}, 5);
  EXPECT_EQ(Camera::Main(), &plain);

  tagged.gameObject().Tag("MainCamera");
  alsoTagged.gameObject().Tag("MainCamera");
  EXPECT_EQ(Camera::Main(), &tagged);

  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &alsoTagged);
  // Disabling the component rules a camera out just as deactivating its object does.
  alsoTagged.Enabled(false);
  EXPECT_EQ(Camera::Main(), &plain);

  tagged.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), &tagged);
  // alsoTagged is still disabled, so plain is the only camera left to choose.
  t.world().Destroy(tagged.gameObject());
  EXPECT_EQ(Camera::Main(), &plain);  // gone for the rest of its last frame already
  t.Frames(1);
  EXPECT_EQ(Camera::Main(), &plain);
}

}  // namespace
}  // namespace lf
