// The key-value store opened on any bytes as its file: it must open (adopting the file or moving
// it aside), read, take a change and save it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "platform/store/Store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  linefall::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = linefall::fuzz::Scratch() / "store";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path file = folder / "store.db";
  linefall::fuzz::WriteFile(file, data, size);
  {
    lf::Store store(file);
    for (const auto& [key, value] : store.Entries()) (void)store.HasKey(key);
    store.SetInt("Points", store.GetInt("Points") + 1);
    store.SetString("CurrentSkin", store.GetString("CurrentSkin", "DefaultSkin"));
    if (store.Save()) {
      // A saved store reads back what it saved.
      lf::Store again(file);
      if (again.GetInt("Points") != store.GetInt("Points")) std::abort();
    }
  }
  linefall::fuzz::ForgetLog();
  return 0;
}
