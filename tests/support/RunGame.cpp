/*
 * Starts the game binary as a child process and gives back either its process id or its output and
 * exit code. Each starter sets up file actions that say where the child's stdout and stderr go,
 * and Spawn turns the strings into the C arrays posix_spawn takes. RunGameFrom blocks until the
 * output has ended and the child is reaped, while StartGame returns at once.
 */
#include "support/RunGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace lf::test {
namespace {

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

// The game binary started with `args` under the file actions given.
int Spawn(const std::filesystem::path& binary, const std::vector<std::string>& args,
          const posix_spawn_file_actions_t& actions, pid_t& pid) {
  std::vector<std::string> all = {binary.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv and envp only point into the strings, so each string vector is complete before its
  // pointers are taken and lives until posix_spawn returns.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
}

}  // namespace

pid_t StartGame(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = Spawn(LINEFALL_GAME_BINARY, args, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

GameRun RunGame(const std::vector<std::string>& args) {
  return RunGameFrom(LINEFALL_GAME_BINARY, args);
}

GameRun RunGameFrom(const std::filesystem::path& binary, const std::vector<std::string>& args) {
  int fds[2];
  GameRun run;
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  int rc = Spawn(binary, args, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read below would never see the end of the
  // output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }
  char buffer[4096];
  // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal's number, as a shell does: 139 for
  // SIGSEGV (11).
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions off, text that does not parse gives a discarded value instead of a throw.
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace lf::test
