#include "platform/render/Pictures.h"

#include <gtest/gtest.h>

#include "RenderTesting.h"

namespace lf {
namespace {

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lf-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 12; ++i) {
      files.push_back(dir / ("p" + std::to_string(i) + ".png"));
      const int side = 8 + i;
      ASSERT_TRUE(test::WritePng(files.back(), side, side, [](int, int) {
        return SDL_Color{10, 20, 30, 255};
      }));
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::vector<std::filesystem::path> files;
  std::unique_ptr<Executor> executor = MakeThreadExecutor();
};

// Every picture asked for is handed over once, whether a worker decoded it, is decoding it, or
// has not started on it yet (then it is decoded by the caller).
TEST_F(PicturesTest, EachPictureIsTakenOnceWhateverTheWorkersGotTo) {
  PictureDecoder decoder(*executor, 2);
  decoder.Start(files);
  decoder.Start({files[0], files[1]});  // asked again: still one picture each
  EXPECT_EQ(decoder.Held(), files.size());
  // From the back, so that some are taken before any worker reached them.
  for (std::size_t i = files.size(); i-- > 0;) {
    SDL_Surface* s = decoder.Take(files[i]);
    ASSERT_NE(s, nullptr) << files[i];
    EXPECT_EQ(s->w, 8 + static_cast<int>(i));
    SDL_FreeSurface(s);
    EXPECT_EQ(decoder.Take(files[i]), nullptr) << "handed over twice";
  }
  EXPECT_EQ(decoder.Held(), 0u);
  EXPECT_EQ(decoder.Take(dir / "never-asked.png"), nullptr);
}

// Workers stop while the pictures waiting to be taken fill the budget; the rest are decoded by
// whoever takes them, so taking them in any order never waits for ever.
TEST_F(PicturesTest, TheWorkersHoldNoMoreThanTheBudgetAhead) {
  const std::size_t budget = 3 * 20 * 20 * 4;  // about three of the pictures
  PictureDecoder decoder(*executor, 2, budget);
  decoder.Start(files);
  // Long enough for the workers to run into the budget.
  const std::size_t largest = 19 * 19 * 4;
  for (int i = 0; i < 200 && decoder.HeldBytes() + largest <= budget; ++i) SDL_Delay(5);
  SDL_Delay(50);
  EXPECT_LE(decoder.HeldBytes(), budget);
  EXPECT_GT(decoder.HeldBytes() + largest, budget);
  for (std::size_t i = files.size(); i-- > 0;) {
    SDL_Surface* s = decoder.Take(files[i]);
    ASSERT_NE(s, nullptr) << files[i];
    SDL_FreeSurface(s);
  }
  EXPECT_EQ(decoder.HeldBytes(), 0u);
}

TEST_F(PicturesTest, APictureThatCannotBeDecodedIsNone) {
  PictureDecoder decoder(*executor);
  decoder.Start({dir / "missing.png"});
  EXPECT_EQ(decoder.Take(dir / "missing.png"), nullptr);
}

// What the first frame left is let go at once, and decoding can start again after.
TEST_F(PicturesTest, DroppedPicturesAreGoneAndLaterOnesStillDecode) {
  PictureDecoder decoder(*executor, 3);
  decoder.Start(files);
  SDL_FreeSurface(decoder.Take(files[0]));
  decoder.Drop();
  EXPECT_EQ(decoder.Held(), 0u);
  for (const auto& file : files) EXPECT_EQ(decoder.Take(file), nullptr) << file;

  decoder.Start({files[5]});
  SDL_Surface* s = decoder.Take(files[5]);
  ASSERT_NE(s, nullptr);
  SDL_FreeSurface(s);
}

// A decoder that goes away with pictures queued and under way frees them all (the leak check
// of the sanitizer build watches this).
TEST_F(PicturesTest, ADecoderLeftWithPicturesFreesThem) {
  {
    PictureDecoder decoder(*executor, 2);
    decoder.Start(files);
  }
  SUCCEED();
}

}  // namespace
}  // namespace lf
