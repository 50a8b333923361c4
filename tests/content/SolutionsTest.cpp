// Every level of the catalogue ships with a solution that wins it, replayed here as a player would
// play it (the game run as its own process, headless), and no level is won without a stroke.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "game/core/Constance.h"
#include "platform/app/BuildInfo.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Long enough for the slowest solution to reach its target.
constexpr double kPlayFor = 14;

fs::path Content() { return build::kContentDir; }

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The catalogue's layouts, by index: "levels/Level01" and so on; empty for a level whose layout
// is still to come (null in the catalogue).
std::vector<std::string> CatalogueLayouts() {
  std::vector<std::string> layouts;
  const fs::path file = Content() / "data" / "LevelData.json";
  if (!fs::exists(file)) return layouts;
  for (const auto& entry : test::ReadJson(file).value("levelObj", nlohmann::json::array())) {
    layouts.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
  }
  return layouts;
}

// The numbers the player sees of the levels the catalogue has a layout for.
std::vector<int> CatalogueLevels() {
  std::vector<int> levels;
  const std::vector<std::string> layouts = CatalogueLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (!layouts[i].empty()) levels.push_back(static_cast<int>(i) + 1);
  }
  return levels;
}

// The star objects of a level's layout, by name.
std::vector<std::string> StarsOf(int level) {
  std::string layout = Read(Content() / "templates" / (CatalogueLayouts().at(level - 1) + ".json"));
  std::vector<std::string> stars;
  std::regex star(R"rx("name": "(Star\d)")rx");
  for (std::sregex_iterator it(layout.begin(), layout.end(), star), end; it != end; ++it) {
    stars.push_back((*it)[1]);
  }
  return stars;
}

struct Outcome {
  bool won = false;
  std::vector<std::string> stars;  // collected
  std::string output;
};

Outcome Play(int level, const std::string& script, std::uint64_t seed, const std::string& screen) {
  test::TempDir dir;
  fs::path file = dir.path() / "play.txt";
  fs::path dump = dir.path() / "dump.json";
  // Online whatever this machine is, or the no-connection pop-up would cover the level.
  std::ofstream(file) << "at 0 network on\n"
                      << script << "at " << kPlayFor << " dump " << dump.string() << "\n";
  std::vector<std::string> args = {
      "--headless",         "--data-dir", (dir.path() / "data").string(), "--seed",
      std::to_string(seed), "--level",    std::to_string(level),          "--script",
      file.string()};
  if (!screen.empty()) {
    args.push_back("--screen");
    args.push_back(screen);
  }
  test::GameRun run = test::RunGame(args);
  Outcome outcome;
  outcome.output = run.output;
  if (run.exitCode != 0) return outcome;
  nlohmann::json d = test::ReadJson(dump);
  const auto& store = d["store"];
  outcome.won = store.value(linefall::Constance::LevelCompletedKey(level - 1), 0) == 1;
  for (const auto& star : StarsOf(level)) {
    if (store.value(std::to_string(level - 1) + star, 0) == 1) outcome.stars.push_back(star);
  }
  return outcome;
}

std::string Solution(int level, const char* suffix = "") {
  char name[32];
  std::snprintf(name, sizeof name, "level-%02d%s.txt", level, suffix);
  return Read(Content() / "solutions" / name);
}

TEST(Catalogue, EveryLayoutHasAStoredSolution) {
  const std::vector<std::string> layouts = CatalogueLayouts();
  ASSERT_FALSE(layouts.empty()) << "content/data/LevelData.json lists no level";
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i].empty()) continue;
    EXPECT_TRUE(fs::exists(Content() / "templates" / (layouts[i] + ".json")))
        << "level " << i + 1 << ": no layout " << layouts[i];
    EXPECT_FALSE(Solution(static_cast<int>(i) + 1).empty())
        << "level " << i + 1 << " (" << layouts[i] << ") has no stored solution";
  }
  // A layout file the catalogue does not list yet still needs its solution.
  const std::regex numbered(R"rx(Level(\d\d)\.json)rx");
  for (const auto& file : fs::directory_iterator(Content() / "templates" / "levels")) {
    std::smatch m;
    const std::string name = file.path().filename().string();
    if (!std::regex_match(name, m, numbered)) continue;
    EXPECT_FALSE(Solution(std::stoi(m[1])).empty()) << name << " has no stored solution";
  }
}

class LevelTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelTest, ItsSolutionWinsOnAnyScreen) {
  const int level = GetParam();
  std::string solution = Solution(level);
  ASSERT_FALSE(solution.empty());
  EXPECT_EQ(solution.find("dump"), std::string::npos) << "input steps only";
  EXPECT_EQ(solution.find("screenshot"), std::string::npos) << "input steps only";
  EXPECT_EQ(solution.find("quit"), std::string::npos) << "input steps only";
  struct Variant {
    std::uint64_t seed;
    std::string screen;
  };
  for (const Variant& v : {Variant{1, ""}, Variant{2, "1080x2400"}, Variant{3, "540x960"}}) {
    Outcome o = Play(level, solution, v.seed, v.screen);
    EXPECT_TRUE(o.won) << "level " << level << " seed " << v.seed << " screen " << v.screen << "\n"
                       << o.output;
  }
}

TEST_P(LevelTest, EveryStarCanBeTaken) {
  const int level = GetParam();
  const std::vector<std::string> stars = StarsOf(level);
  ASSERT_GE(stars.size(), 1u);
  ASSERT_LE(stars.size(), 3u);
  std::string all = Solution(level, "-stars");
  Outcome o = Play(level, all.empty() ? Solution(level) : all, 1, "");
  EXPECT_TRUE(o.won) << o.output;
  EXPECT_EQ(o.stars, stars) << (all.empty() ? "level-NN.txt takes every star"
                                            : "level-NN-stars.txt");
}

TEST_P(LevelTest, IsNotWonWithoutAStroke) {
  const int level = GetParam();
  for (std::uint64_t seed : {1, 2}) {
    Outcome o = Play(level, "at 0.5 press GamePlayUIManager.TapToStartButtonClick\n", seed, "");
    EXPECT_FALSE(o.won) << "level " << level << " seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace lf
