#include "platform/render/Atlas.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    atlas = std::make_unique<Atlas>(renderer);
  }
  void TearDown() override {
    atlas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  SDL_Surface* Picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF336699);
    surfaces.push_back(s);
    return s;
  }
  ~AtlasTest() override {
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Atlas> atlas;
  std::vector<SDL_Surface*> surfaces;
};

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b); }

TEST_F(AtlasTest, PicturesShareAPageWithoutOverlapAndFreedSpaceIsUsedAgain) {
  ASSERT_EQ(atlas->Size(), 512);
  EXPECT_TRUE(atlas->Fits(250, 250));
  EXPECT_FALSE(atlas->Fits(300, 150));    // a quarter of a page at most
  EXPECT_FALSE(atlas->Fits(1080, 1920));  // a background keeps a texture of its own
  EXPECT_FALSE(atlas->Add(Picture(1080, 1920)));

  auto a = atlas->Add(Picture(150, 60));
  auto b = atlas->Add(Picture(200, 60));
  auto c = atlas->Add(Picture(50, 50));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->page, 0);
  EXPECT_EQ(c->page, 0);
  EXPECT_EQ(a->rect.w, 150);
  EXPECT_EQ(a->rect.h, 60);
  EXPECT_FALSE(Overlap(a->rect, b->rect));
  EXPECT_FALSE(Overlap(a->rect, c->rect));
  EXPECT_FALSE(Overlap(b->rect, c->rect));
  EXPECT_FALSE(Overlap(a->rect, atlas->White(0)));

  // A text that changes gives its space back, and the next one of its height takes it.
  atlas->Remove(*a);
  auto again = atlas->Add(Picture(140, 58));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rect.x, a->rect.x);
  EXPECT_EQ(again->rect.y, a->rect.y);
}

TEST_F(AtlasTest, AFullPageOpensAnotherAndAnEmptiedOneGoes) {
  std::vector<Atlas::Slot> slots;
  for (int i = 0; i < 20; ++i) {
    auto slot = atlas->Add(Picture(248, 248));
    ASSERT_TRUE(slot);
    slots.push_back(*slot);
  }
  EXPECT_EQ(slots[0].page, 0);
  EXPECT_EQ(slots[3].page, 0);
  EXPECT_EQ(slots[4].page, 1);  // four of these fill a page
  EXPECT_EQ(slots[19].page, 4);
  EXPECT_NE(atlas->Texture(0), atlas->Texture(1));

  // A page whose pictures all went gives its memory back, and the next page made takes its
  // place; the first stays, for the solid colours drawn from its white.
  for (int i = 4; i < 8; ++i) atlas->Remove(slots[static_cast<std::size_t>(i)]);
  EXPECT_EQ(atlas->Texture(1), nullptr);
  auto next = atlas->Add(Picture(248, 248));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->page, 1);
  EXPECT_NE(atlas->Texture(1), nullptr);
  for (int i = 0; i < 4; ++i) atlas->Remove(slots[static_cast<std::size_t>(i)]);
  EXPECT_NE(atlas->Texture(0), nullptr);
  EXPECT_EQ(atlas->AnyPage(), 0);
}

}  // namespace
}  // namespace lf
