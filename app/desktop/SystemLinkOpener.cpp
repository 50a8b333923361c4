/*
 * Starts xdg-open as a child process for each address and keeps its pid until the child has ended.
 * Open adds the new pid and then sweeps the list, as does the destructor, so ended children don't
 * pile up as zombies.
 */
#include "app/desktop/SystemLinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "platform/log/Log.h"

extern char** environ;

namespace linefall {

SystemLinkOpener::~SystemLinkOpener() { ReapChildren(); }

// waitpid gives 0 while a child still runs, and its pid stays; the pid itself (ended) or -1 (no
// such child) drops it.
void SystemLinkOpener::ReapChildren() {
  // Without waiting: xdg-open returns once it has handed the address over.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemLinkOpener::Open(const std::string& url) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    lf::Log::Error("Could not open '" + url + "': xdg-open is not available");
    return false;
  }
  children_.push_back(pid);
  ReapChildren();
  return true;
}

}  // namespace linefall
