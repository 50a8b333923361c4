/*
 * Checks that the sprite index yields a size only while an entry still matches its picture, and
 * that the picture itself is read otherwise. The tests build small asset folders in which each
 * picture is little more than a PNG header, have SpriteIndex::Write record them, and then alter
 * the folder. Sizes are read back through a newly made asset database, and SpriteIndex::Check is
 * asked separately what is out of date. The order matters: the index has to be written before a
 * picture or the index is altered. The last test runs the same check over the build's own asset
 * folder.
 */
#include "platform/render/SpriteIndex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>

#include "platform/app/BuildInfo.h"
#include "platform/data/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// The start of a PNG file, as far as its size: the signature and the header chunk, and `extra`
// bytes after it (so that two pictures of one size can differ in length).
void WritePngHeader(const fs::path& file, int width, int height, int extra = 0) {
  fs::create_directories(file.parent_path());
  std::array<unsigned char, 24> h = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Both sizes are stored big-endian, so a width of 40 becomes the bytes 0, 0, 0, 40 at offsets 16
  // to 19, and the height follows at 20 to 23.
  for (int i = 0; i < 4; ++i) {
    h[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    h[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(h.data()), h.size());
  out << std::string(static_cast<std::size_t>(extra), '\0');
}

std::string IndexText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size a fresh database gives the sprite `name` of `assets`.
std::pair<int, int> SizeOfSprite(const fs::path& assets, const std::string& name) {
  AssetDatabase db({assets, assets});
  RegisterEngineAssetKinds(db);
  std::string error;
  const Sprite* sprite = db.Get<Sprite>(name, &error);
  EXPECT_NE(sprite, nullptr) << error;
  // The failed expectation above does not end the function, so 0x0 is returned, which no test
  // expects as a size.
  return sprite ? std::pair{sprite->widthPx, sprite->heightPx} : std::pair{0, 0};
}

// Rewrites the index to say 90x30 for the 40x20 picture: a size only a read of the index gives.
void IndexSaysNinetyByThirty(const fs::path& assets) {
  std::string text = IndexText(assets / "sprites.index");
  // The replacement relies on the index holding a 40x20 entry: without one, find gives npos and
  // replace throws.
  text.replace(text.find("40 20 "), 6, "90 30 ");
  // The unnamed stream closes at the end of the statement, so the new text is on disk before
  // anything reads it.
  std::ofstream(assets / "sprites.index") << text;
}

// Sets the picture's modification time to `seconds` past its own whole second.
void MoveModificationTime(const fs::path& file, int seconds) {
  struct stat s {};
  ASSERT_EQ(::stat(file.c_str(), &s), 0);
  // Zero nanoseconds drop the fraction: a time of 1000.7 s becomes 1000.0 with `seconds` 0 and
  // 1001.0 with 1. The access time is kept.
  const timespec times[2] = {s.st_atim, {s.st_mtim.tv_sec + seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(SpriteIndexTest, ASizeComesFromTheIndexOnlyWhileItsEntryIsForTheFileThere) {
  struct Case {
    const char* what;
    // Changes the asset folder after its index was written.
    std::function<void(const fs::path&)> after;
    // 90x30 means the index was believed; 40x20 or 64x32 can only come from the picture.
    std::pair<int, int> size;
    std::string checkSays;  // empty: the check finds nothing
  };
  const Case cases[] = {
      {"an entry for the picture as it is", IndexSaysNinetyByThirty, {90, 30}, ""},
      {"a copy that keeps the time to the second, as an install does",
       [](const fs::path& assets) {
         IndexSaysNinetyByThirty(assets);
         MoveModificationTime(assets / "sprites" / "box.png", 0);
       },
       {90, 30},
       ""},
      {"a picture of the same length touched a second later",
       [](const fs::path& assets) {
         // The file is still 24 bytes long, so only the time shows that the entry is old.
         IndexSaysNinetyByThirty(assets);
         MoveModificationTime(assets / "sprites" / "box.png", 1);
       },
       {40, 20},
       "the entry for sprites/box.png is stale"},
      {"a picture remade at another size and length",
       [](const fs::path& assets) { WritePngHeader(assets / "sprites" / "box.png", 64, 32, 9); },
       {64, 32},
       "the entry for sprites/box.png is stale"},
      {"a picture the index does not know",
       [](const fs::path& assets) {
         // This replaces the whole index. The entry for other.png, a picture that is not there,
         // adds no message of its own, as just one is expected.
         std::ofstream(assets / "sprites.index") << "8 8 24 0 sprites/other.png\n";
       },
       {40, 20},
       "no entry for sprites/box.png"},
      {"a line that does not read",
       [](const fs::path& assets) {
         std::ofstream(assets / "sprites.index") << "forty 20 24 0 sprites/box.png\n";
       },
       {40, 20},
       "no entry for sprites/box.png"},
      {"no index at all",
       [](const fs::path& assets) { fs::remove(assets / "sprites.index"); },
       {40, 20},
       "sprites.index: missing"},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, so no change carries over to the next.
    test::TempDir dir;
    const fs::path& assets = dir.path();
    WritePngHeader(assets / "sprites" / "box.png", 40, 20);
    std::string error;
    ASSERT_TRUE(SpriteIndex::Write(assets, error)) << error;
    c.after(assets);
    EXPECT_EQ(SizeOfSprite(assets, "box"), c.size) << c.what;
    const std::vector<std::string> said = SpriteIndex::Check(assets);
    if (c.checkSays.empty()) {
      EXPECT_TRUE(said.empty()) << c.what << ": " << testing::PrintToString(said);
    } else {
      // Fatal, because said[0] is read next.
      ASSERT_EQ(said.size(), 1u) << c.what << ": " << testing::PrintToString(said);
      EXPECT_NE(said[0].find(c.checkSays), std::string::npos) << c.what << ": " << said[0];
    }
  }
}

TEST(SpriteIndexTest, EveryDensityIsIndexedAndHalfDensityArtKeepsItsReferenceSize) {
  test::TempDir dir;
  const fs::path& assets = dir.path();
  WritePngHeader(assets / "sprites" / "ball.png", 100, 100);
  WritePngHeader(assets / "sprites@2x" / "ball.png", 200, 200);
  WritePngHeader(assets / "sprites@0.5x" / "ball.png", 50, 50);
  // The sky has no 1x picture, so its reference size is twice this one: 1080x1920. The ball takes
  // 100x100 from its 1x picture.
  WritePngHeader(assets / "sprites@0.5x" / "sky.png", 540, 960);
  std::string error;
  ASSERT_TRUE(SpriteIndex::Write(assets, error)) << error;
  EXPECT_TRUE(SpriteIndex::Check(assets).empty());
  const std::string index = IndexText(assets / "sprites.index");
  for (const char* picture : {"sprites/ball.png", "sprites@2x/ball.png", "sprites@0.5x/ball.png",
                              "sprites@0.5x/sky.png"}) {
    EXPECT_NE(index.find(picture), std::string::npos) << picture << " is not in\n" << index;
  }
  EXPECT_EQ(SizeOfSprite(assets, "ball"), (std::pair{100, 100}));
  EXPECT_EQ(SizeOfSprite(assets, "sky"), (std::pair{1080, 1920}));

  // A file that is not a picture stops the index being written, rather than giving it a size.
  std::ofstream(assets / "sprites" / "broken.png") << "not a picture";
  EXPECT_FALSE(SpriteIndex::Write(assets, error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

TEST(SpriteIndexTest, TheBuildIndexesEveryPictureItMakes) {
  EXPECT_EQ(SpriteIndex::Check(build::kAssetDir), std::vector<std::string>{});
}

}  // namespace
}  // namespace lf
