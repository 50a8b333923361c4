// The data folder on a disk that fills up: saves fail and say so, nothing saved before is lost,
// and the changes wait for the next save, which goes through once space returns. The disk is a
// small memory file system mounted for the test; where mounting is not allowed, it is skipped.
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lf::Log::Echo(false);
    lf::Log::Clear();
    dir_ = fs::temp_directory_path() / ("linefall-full-disk-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=512k") != 0) {
      fs::remove_all(dir_);
      GTEST_SKIP() << "a small disk cannot be mounted here (needs root)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount(dir_.c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes a filler file until the disk refuses more.
  void Fill() {
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) filler.flush();
  }

  fs::path dir_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, SavesFailWhileTheDiskIsFullAndResumeWhenSpaceReturns) {
  const fs::path file = dir_ / "data" / "store.db";
  lf::Store store(file);
  store.SetInt("Points", 100);
  store.SetString("CurrentSkin", "OceanSkin");
  ASSERT_TRUE(store.Save());

  Fill();
  // A change big enough to need new pages on the disk.
  store.SetInt("Points", 250);
  store.SetString("Note", std::string(64 * 1024, 'n'));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Pending());
  EXPECT_EQ(store.GetInt("Points"), 250) << "the game goes on with the change in memory";
  bool said = false;
  for (const std::string& line : lf::Log::Lines())
    said = said || line.find(file.string()) != line.npos;
  EXPECT_TRUE(said) << "an error line names the store";

  fs::remove(dir_ / "filler");
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Pending());
}

TEST_F(FullDiskTest, WhatWasSavedBeforeTheDiskFilledUpIsKept) {
  const fs::path file = dir_ / "store.db";
  {
    lf::Store store(file);
    store.SetInt("Points", 100);
    ASSERT_TRUE(store.Save());
    Fill();
    store.SetInt("Points", 250);
    store.SetString("Note", std::string(64 * 1024, 'n'));
    EXPECT_FALSE(store.Save());
  }
  fs::remove(dir_ / "filler");
  lf::Store reopened(file);
  EXPECT_EQ(reopened.GetInt("Points"), 100);
  EXPECT_FALSE(reopened.HasKey("Note"));
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
        << "the store was moved aside: " << entry.path();
  }
}

}  // namespace
