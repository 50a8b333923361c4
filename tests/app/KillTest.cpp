// The game killed (SIGKILL) in and around its saves: a win with its stars, two purchases, two
// switches and clear-all-data, each played by the real binary on its own copy of one data
// folder. Some kills come after a random delay (from a fixed seed); the others stop the game at
// each of its writes to disk in turn, just before or just after it, as only a kill at the right
// microsecond would. After every kill the store must open as it is and hold each event whole or
// not at all, and never a later event without an earlier one.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "support/RunGame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, lf::Store::Value>;

constexpr int kTimedKillsPerEvent = 50;
constexpr unsigned kSeed = 20240612;
// Kills fall between the start and a little after the time an unkilled run takes.
constexpr double kReach = 1.25;

// What a killed run left of its event.
enum class Held { kNothing, kPart, kAll, kTorn };

struct Judgement {
  Held held;
  std::string why;  // for a torn store: what does not add up
};

int Int(const Entries& e, const std::string& key, int fallback = 0) {
  auto it = e.find(key);
  if (it == e.end()) return fallback;
  const int* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : -1;
}

std::string Show(const Entries& e) {
  std::ostringstream out;
  for (const auto& [key, value] : e) {
    out << key << '=';
    std::visit([&out](const auto& v) { out << v; }, value);
    out << ' ';
  }
  return out.str();
}

// The data folder every killed run starts from: coins, two levels done, one background bought.
const Entries kStart = {{"Points", 5000}, {"LevelComplete", 2}, {"SkyBackground", 1}};

struct Event {
  std::string name;
  std::vector<std::string> args;
  std::string script;
  std::function<Judgement(const Entries&)> judge;
  bool inSteps = true;  // saved in several steps, with a state between them
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Event> Events() {
  std::vector<Event> events;
  // Level 3 with its every-star solution: each star pays its coins with its flag, and the win
  // pays its reward with the level's flag and the next level unlocked.
  events.push_back(
      {"win with stars",
       {"--level", "3"},
       ReadFile(fs::path(lf::build::kContentDir) / "solutions" / "level-03-stars.txt") +
           "at 6 quit\n",
       [](const Entries& e) -> Judgement {
         int stars = 0;
         for (const char* star : {"2Star1", "2Star2", "2Star3"}) stars += Int(e, star) == 1;
         const bool won = Int(e, "LevelComPlete2") == 1;
         const int points = 5000 + 50 * stars + (won ? 50 : 0);
         if (Int(e, "Points") != points || Int(e, "LevelComplete") != (won ? 3 : 2)) {
           return {Held::kTorn, std::to_string(stars) + " stars, " + (won ? "won" : "not won") +
                                    ": expected " + std::to_string(points) + " coins"};
         }
         return {won && stars == 3    ? Held::kAll
                 : stars == 0 && !won ? Held::kNothing
                                      : Held::kPart,
                 ""};
       }});
  // Two purchases in the shop, one after the other (the second tile's buy button is the
  // ocean skin's, then the mint skin's once the ocean skin is owned).
  events.push_back({"two purchases",
                    {"--scene", "Shop"},
                    "at 0.3 press ShopButton.OnCoinBuyButtonClick 1\n"
                    "at 0.6 press ShopButton.OnCoinBuyButtonClick 1\n"
                    "at 0.9 quit\n",
                    [](const Entries& e) -> Judgement {
                      const bool ocean = Int(e, "OceanSkin") == 1, mint = Int(e, "MintSkin") == 1;
                      const int points = Int(e, "Points");
                      if (!ocean && !mint && points == 5000) return {Held::kNothing, ""};
                      if (ocean && !mint && points == 4850) return {Held::kPart, ""};
                      if (ocean && mint && points == 4650) return {Held::kAll, ""};
                      return {Held::kTorn, "skins and coins do not match"};
                    }});
  // The sound and the music switched off on the settings panel, in that order.
  events.push_back({"two switches",
                    {"--scene", "Home"},
                    "at 0.3 press HomeSceneUIManager.OnSettingButtonClick\n"
                    "at 0.6 press HomeSceneUIManager.OnSFXButtonClick\n"
                    "at 0.7 press HomeSceneUIManager.OnMusicButtonClick\n"
                    "at 0.9 quit\n",
                    [](const Entries& e) -> Judgement {
                      const int sound = Int(e, "Sounds", 1), music = Int(e, "Music", 1);
                      if (Int(e, "Points") != 5000) return {Held::kTorn, "the coins changed"};
                      if (sound == 1 && music == 1) return {Held::kNothing, ""};
                      if (sound == 0 && music == 1) return {Held::kPart, ""};
                      if (sound == 0 && music == 0) return {Held::kAll, ""};
                      return {Held::kTorn, "the music switch is saved without the sound's"};
                    }});
  // Clear-all-data from the home screen's settings.
  events.push_back({"clear all data",
                    {"--scene", "Home"},
                    "at 0.3 press HomeSceneUIManager.OnSettingButtonClick\n"
                    "at 0.6 press HomeSceneUIManager.OnClearDataButtonClick\n"
                    "at 0.9 press HomeSceneUIManager.OnYesButtonClick\n"
                    "at 1.2 quit\n",
                    [](const Entries& e) -> Judgement {
                      int kept = 0;
                      for (const auto& [key, value] : kStart) {
                        auto it = e.find(key);
                        kept += it != e.end() && it->second == value;
                      }
                      if (kept == static_cast<int>(kStart.size())) return {Held::kNothing, ""};
                      if (kept == 0 && !e.contains("Points") && !e.contains("LevelComplete")) {
                        return {Held::kAll, ""};
                      }
                      return {Held::kTorn, "some of the progress is cleared"};
                    },
                    false});
  return events;
}

struct Outcome {
  Held held = Held::kTorn;
  std::string why;
};

// Opens the store a run left, as the next launch would, and judges it.
Outcome Inspect(const fs::path& dir, const Event& event) {
  const fs::path file = dir / "store.db";
  Entries entries;
  {
    lf::Store store(file);
    if (store.HeldElsewhere()) return {Held::kTorn, "the store is still locked"};
    entries = store.Entries();
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
      return {Held::kTorn, "the store was not readable and was moved aside"};
    }
  }
  Judgement j = event.judge(entries);
  return {j.held, j.why.empty() ? "" : j.why + " (" + Show(entries) + ")"};
}

struct Timing {
  bool exitedWell = false;
  std::chrono::microseconds total{0}, firstWrite{0}, lastWrite{0};
};

// Runs the game unkilled, watching its store's write-ahead log grow: when the saves begin and
// end, and when the run ends, from its start.
Timing Watch(const std::vector<std::string>& args, const fs::path& dir) {
  Timing t;
  const fs::path log = dir / "store.db-wal";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = lf::test::StartGame(args);
  if (pid < 0) return t;
  std::uintmax_t size = 0;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    const auto at = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    if (done == pid) {
      t.total = at;
      break;
    }
    std::error_code ec;
    const std::uintmax_t now = fs::file_size(log, ec);
    if (!ec && now > size) {
      if (t.firstWrite.count() == 0) t.firstWrite = at;
      t.lastWrite = at;
      size = now;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  t.exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return t;
}

// The calls that write to disk.
constexpr long kWritesToDisk[] = {SYS_write,     SYS_pwrite64,  SYS_writev, SYS_pwritev, SYS_fsync,
                                  SYS_fdatasync, SYS_ftruncate, SYS_rename, SYS_unlink};

// A filter that hands the tracer the calls that write to disk and lets every other call run
// untraced, so that a traced run stops only where it writes.
std::vector<sock_filter> WriteFilter() {
  const auto count = static_cast<unsigned char>(std::size(kWritesToDisk));
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (unsigned char i = 0; i < count; ++i) {
    // To the last instruction (trace) on a match, else on to the next comparison.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(kWritesToDisk[i]),
                              static_cast<unsigned char>(count - i), 0));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  return filter;
}

// Runs the game traced, and kills it at the `at`-th entry to or exit from a call of its main
// thread that writes to disk (the store's writes are the main thread's). Returns how many such
// moments the run went through, or -1 when it could not be traced. The game's threads are all
// traced, as the filter they inherit needs a tracer, but only the main thread's calls count.
int KillAtWrite(const std::vector<std::string>& args, int at) {
  std::vector<std::string> all = {LINEFALL_GAME_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A leak check at the end of a traced run would need to trace the game itself.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  }
  env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<sock_filter> filter = WriteFilter();
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at the exec
  if (!WIFSTOPPED(status)) return -1;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
  int moments = 0;
  std::set<pid_t> started = {pid};  // threads past the stop they start traced with
  ptrace(PTRACE_CONT, pid, nullptr, 0);
  for (;;) {
    // This thread's tracees only: the other workers trace and spawn games of their own.
    const pid_t stopped = waitpid(-1, &status, __WALL | __WNOTHREAD);
    if (stopped < 0 || (stopped == pid && !WIFSTOPPED(status))) break;
    if (!WIFSTOPPED(status)) continue;  // another thread ended
    const int stop = WSTOPSIG(status);
    const bool entry = stop == SIGTRAP && status >> 16 == PTRACE_EVENT_SECCOMP;
    const bool exit = stop == (SIGTRAP | 0x80);
    if ((entry || exit) && stopped == pid && moments++ == at) {
      kill(pid, SIGKILL);
      break;
    }
    int signal = 0;
    if (stop == SIGSTOP && started.insert(stopped).second) {
      // A new thread's first stop.
    } else if (stop != SIGTRAP && !exit) {
      signal = stop;
    }
    // After a write's entry, on to its exit.
    ptrace(entry && stopped == pid ? PTRACE_SYSCALL : PTRACE_CONT, stopped, nullptr, signal);
  }
  // Reaped whole: the main thread is reported once every other one is.
  while (waitpid(-1, &status, __WALL | __WNOTHREAD) > 0) {
  }
  return moments;
}

// One case an event, so that the four run side by side.
class KillTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    lf::Log::Echo(false);
    root_ = fs::temp_directory_path() / ("linefall-kill-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::string setup;
    for (const auto& [key, value] : kStart) {
      setup += "at 0 store-set " + key + " " + std::to_string(std::get<std::int32_t>(value)) + "\n";
    }
    const fs::path script = root_ / "setup.txt";
    std::ofstream(script) << setup;
    auto run = lf::test::RunGame({"--headless", "--data-dir", (root_ / "start").string(), "--scene",
                                  "Home", "--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    fs::remove(root_ / "start" / "store.db.lock");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A copy of the starting data folder.
  fs::path Fresh(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::copy(root_ / "start", dir, fs::copy_options::recursive);
    return dir;
  }

  std::vector<std::string> Args(const Event& event, const fs::path& dir, const fs::path& script) {
    std::vector<std::string> args = {"--headless", "--seed",       "1", "--data-dir", dir.string(),
                                     "--script",   script.string()};
    args.insert(args.end(), event.args.begin(), event.args.end());
    return args;
  }

  fs::path root_;
};

TEST_P(KillTest, TheEventIsWholeOrAbsentAfterAKillAtAnyMoment) {
  const Event event = Events().at(GetParam());
  struct Kill {
    int index;
    std::chrono::microseconds delay{0};
    int atWrite = -1;  // else killed after the delay
    Outcome outcome;
  };
  std::vector<Kill> kills;
  std::mt19937 random(kSeed + static_cast<unsigned>(GetParam()));
  const fs::path script = root_ / "event.txt";
  std::ofstream(script) << event.script;
  // An unkilled run completes its event, and says when it writes.
  // The log lives from the first write to the checkpoint at exit, which a watcher the busy
  // machine keeps waiting can miss whole: a few runs, until one is seen.
  Timing timing;
  for (int attempt = 0; attempt < 5 && timing.lastWrite.count() == 0; ++attempt) {
    const fs::path dir = Fresh("whole-" + std::to_string(attempt));
    timing = Watch(Args(event, dir, script), dir);
    ASSERT_TRUE(timing.exitedWell) << event.name << ": the unkilled run failed";
    Outcome whole = Inspect(dir, event);
    ASSERT_EQ(whole.held, Held::kAll) << event.name << ": " << whole.why;
  }
  ASSERT_GT(timing.lastWrite.count(), 0) << event.name << ": no write seen";
  // Half the timed kills anywhere in the run, half in and around its writes (wider than the
  // unkilled run's, as the runs in parallel go slower).
  std::uniform_int_distribution<long> anywhere(
      0, static_cast<long>(static_cast<double>(timing.total.count()) * kReach));
  std::uniform_int_distribution<long> writing(timing.firstWrite.count() * 3 / 4,
                                              timing.lastWrite.count() * 2);
  int index = 0;
  for (int i = 0; i < kTimedKillsPerEvent; ++i) {
    const long us = i % 2 == 0 ? anywhere(random) : writing(random);
    kills.push_back({index++, std::chrono::microseconds(us), -1, {}});
  }
  // And a kill at every moment the game writes.
  const fs::path traced = Fresh("traced");
  const int moments = KillAtWrite(Args(event, traced, script), -1);
  ASSERT_GT(moments, 0) << event.name << ": the game could not be traced";
  for (int m = 0; m < moments; ++m) kills.push_back({index++, {}, m, {}});

  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t k; (k = next++) < kills.size();) {
      Kill& kill = kills[k];
      const fs::path dir = Fresh("kill-" + std::to_string(kill.index));
      if (kill.atWrite >= 0) {
        KillAtWrite(Args(event, dir, script), kill.atWrite);
      } else if (const pid_t pid = lf::test::StartGame(Args(event, dir, script)); pid > 0) {
        std::this_thread::sleep_for(kill.delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
      } else {
        kill.outcome = {Held::kTorn, "the game did not start"};
        continue;
      }
      kill.outcome = Inspect(dir, event);
      fs::remove_all(dir);
    }
  };
  // Half the cores this test may run on: its four cases run side by side.
  cpu_set_t cores;
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
  const int parallel = std::clamp(usable / 2, 1, 6);
  std::vector<std::thread> workers;
  for (int i = 0; i < parallel; ++i) workers.emplace_back(worker);
  for (auto& w : workers) w.join();

  std::map<Held, int> seen;
  for (const Kill& kill : kills) {
    ++seen[kill.outcome.held];
    EXPECT_NE(kill.outcome.held, Held::kTorn)
        << event.name << ", killed "
        << (kill.atWrite >= 0 ? "at write moment " + std::to_string(kill.atWrite)
                              : "after " + std::to_string(kill.delay.count()) + " us")
        << ": " << kill.outcome.why;
  }
  // The kills fell before, between and after the saves, not all on one side.
  EXPECT_GT(seen[Held::kNothing], 0) << event.name << ": no kill before the event";
  if (event.inSteps) {
    EXPECT_GT(seen[Held::kPart], 0) << event.name << ": no kill between its saves";
  }
  EXPECT_GT(seen[Held::kAll], 0) << event.name << ": no kill after the event";
}

// Named after the event: "win with stars" is WinWithStars.
std::string CaseName(const ::testing::TestParamInfo<std::size_t>& info) {
  const std::string event = Events().at(info.param).name;
  std::string name;
  bool upper = true;
  for (char c : event) {
    if (c == ' ') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Events, KillTest, ::testing::Range<std::size_t>(0, Events().size()),
                         CaseName);

}  // namespace
