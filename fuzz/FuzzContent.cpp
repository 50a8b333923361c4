// The content loader on any bytes: the input is one file of the game's content (a scene, a
// template, a data asset such as the level list or a catalogue, or project.json), loaded among
// the shipped files so that its references to templates and sprites resolve.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "fuzz/FuzzSupport.h"
#include "platform/app/BuildInfo.h"
#include "platform/content/ContentLoader.h"
#include "platform/data/Project.h"
#include "platform/engine/Engine.h"

#ifndef LINEFALL_FUZZ_KIND
#error "LINEFALL_FUZZ_KIND names the content kind: scene, template, data or project"
#endif

namespace {

namespace fs = std::filesystem;
using namespace linefall;

constexpr std::string_view kKind = LINEFALL_FUZZ_KIND;

// A content folder of links to the shipped files, with room for the input beside them.
fs::path MakeContent() {
  const fs::path shipped = lf::build::kContentDir;
  const fs::path root = fuzz::Scratch() / "content";
  for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
    const fs::path target = root / fs::relative(entry.path(), shipped);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_directories(target.parent_path());
      fs::create_symlink(entry.path(), target);
    }
  }
  return root;
}

fs::path InputFile(const fs::path& root) {
  if (kKind == "project") return root / "project.json";
  return root / (std::string(kKind) + (kKind == "data" ? "" : "s")) / "fuzz.json";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  std::string error;
  lf::ProjectSettings::Current() =
      lf::ProjectSettings::Load(fs::path(lf::build::kContentDir) / "project.json", error);
  lf::RegisterEngineTypes();
  RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = MakeContent();
  static const fs::path input = InputFile(root);
  fs::remove(input);
  fuzz::WriteFile(input, data, size);
  std::string error;
  if (kKind == "project") {
    lf::ProjectSettings settings = lf::ProjectSettings::Load(input, error);
    (void)settings.LayerIndex("Ball");
  } else {
    lf::AssetDatabase db({root, lf::build::kAssetDir});
    lf::RegisterEngineAssetKinds(db);
    (void)db.Find(kKind, "fuzz", &error);
  }
  // A file over one of the content limits is refused while it is parsed, in one short line. The
  // limit's words count only as the start of a line's message: the input itself may hold them,
  // quoted in another error.
  std::size_t start = 0;
  for (std::size_t end; start < error.size(); start = end + 1) {
    end = std::min(error.find('\n', start), error.size());
    const std::string_view line(error.data() + start, end - start);
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    const std::string_view message = line.substr(colon + 2);
    for (std::string_view limit :
         {"an array of more than", "a string longer than", "a member name longer than",
          "more than 65536 values", "the file is larger than"}) {
      if (message.starts_with(limit) && (line.size() != error.size() || error.size() > 1024)) {
        std::abort();
      }
    }
  }
  fuzz::ForgetLog();
  return 0;
}
