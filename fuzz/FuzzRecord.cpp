// The remote configuration's records on any text: the update record and the more-games record
// are read from whatever the server sent as their values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/services/AppUpdateManager.h"
#include "platform/content/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  linefall::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = linefall::fuzz::Text(data, size);
  std::string why;
  (void)lf::RecordFromJson<linefall::UpdateData>(text, "update_data", why);
  (void)lf::RecordFromJson<linefall::MoreGamesData>(text, "more_games", why);
  linefall::fuzz::ForgetLog();
  return 0;
}
