/*
 * Runs jobs in child processes, with one pipe down for requests and one up for answers, each
 * message being a line of id, tab and text. Submit writes to the first idle worker and marks it
 * busy. Next polls the busy workers, gathers bytes per worker until a line is whole, then frees
 * that worker. The shared state is a worker's `job`: set while a request is out, it decides who is
 * polled and tells Stop whether to kill. Map drives Submit and Next over a whole list.
 */
#include "tools/solver/Workers.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace linefall::solver {
namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // SIGPIPE is ignored, so a reader that is gone shows up here as a failed write.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Takes in a whole line before running the job, so the parent's blocking write of a long request
// can finish. Bytes after the line break stay in `buffer` for the next round.
[[noreturn]] void Serve(int in, int out, const Workers::Job& job) {
  std::string buffer;
  char chunk[65536];
  for (;;) {
    std::size_t end;
    while ((end = buffer.find('\n')) == std::string::npos) {
      ssize_t n = read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // End of input is the normal way to stop: the parent has closed its end. _exit skips the
      // exit handlers and stdio flushes inherited from the parent.
      if (n <= 0) _exit(0);
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    const std::size_t tab = line.find('\t');
    // The request "7, tab, abc" is answered with 7, a tab and the job's text for abc.
    std::string answer = line.substr(0, tab) + "\t" + job(line.substr(tab + 1)) + "\n";
    if (!WriteAll(out, answer)) _exit(1);
  }
}

}  // namespace

Workers::Workers(int count, Job job) : job_(std::move(job)) {
  // A worker gone away must not end this process through a write to its pipe.
  std::signal(SIGPIPE, SIG_IGN);
  workers_.resize(static_cast<std::size_t>(std::max(1, count)));
  for (Worker& w : workers_) Start(w);
}

Workers::~Workers() {
  for (Worker& w : workers_) Stop(w);
}

void Workers::Start(Worker& w) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("cannot make a worker's pipes");
  // Output still buffered at the fork would exist in both processes and could be written twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start a worker process");
  if (pid == 0) {
    close(down[1]);
    close(up[0]);
    // The other workers' pipes belong to the parent alone.
    for (Worker& other : workers_) {
      // A copy kept here would hold another worker's input open, so that worker would not see its
      // end and Stop would wait on it forever.
      if (other.toWorker >= 0) close(other.toWorker);
      if (other.fromWorker >= 0) close(other.fromWorker);
    }
    Serve(down[0], up[1], job_);
  }
  close(down[0]);
  // The parent must drop its copy of the write end, or a worker's death would not end the stream
  // Next reads.
  close(up[1]);
  w.pid = pid;
  w.toWorker = down[1];
  w.fromWorker = up[0];
  w.buffer.clear();
  w.job.reset();
}

void Workers::Stop(Worker& w) {
  if (w.pid < 0) return;
  close(w.toWorker);
  close(w.fromWorker);
  // An idle worker leaves by itself once its input closes; a busy one may be deep in its job, and
  // waitpid would wait for that.
  if (w.job) kill(w.pid, SIGKILL);
  int status = 0;
  waitpid(w.pid, &status, 0);
  w = Worker{};
}

int Workers::Busy() const {
  int busy = 0;
  for (const Worker& w : workers_) busy += w.job ? 1 : 0;
  return busy;
}

bool Workers::Submit(std::uint64_t id, const std::string& request) {
  for (Worker& w : workers_) {
    if (w.job) continue;
    w.job = id;
    if (!WriteAll(w.toWorker, std::to_string(id) + "\t" + request + "\n")) {
      // Answered as a death by the next read of its pipe.
      close(w.toWorker);
      w.toWorker = open("/dev/null", O_WRONLY);
    }
    return true;
  }
  return false;
}

Workers::Answer Workers::Next() {
  for (;;) {
    // A whole line already read?
    for (Worker& w : workers_) {
      if (!w.job) continue;
      const std::size_t end = w.buffer.find('\n');
      if (end == std::string::npos) continue;
      std::string line = w.buffer.substr(0, end);
      w.buffer.erase(0, end + 1);
      const std::size_t tab = line.find('\t');
      // The id comes from `job`; the one echoed in the line is skipped.
      Answer a{*w.job, line.substr(tab + 1)};
      w.job.reset();
      return a;
    }
    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    for (Worker& w : workers_) {
      if (!w.job) continue;
      fds.push_back({w.fromWorker, POLLIN, 0});
      owners.push_back(&w);
    }
    if (fds.empty()) throw std::logic_error("Workers::Next with no request out");
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot wait for the workers");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      Worker& w = *owners[i];
      char chunk[65536];
      ssize_t n = read(w.fromWorker, chunk, sizeof chunk);
      if (n > 0) {
        w.buffer.append(chunk, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // The worker died on its request: answer it as failed and start another.
      const std::uint64_t id = *w.job;
      Stop(w);
      Start(w);
      return {id, std::nullopt};
    }
  }
}

std::vector<std::optional<std::string>> Workers::Map(const std::vector<std::string>& requests) {
  std::vector<std::optional<std::string>> answers(requests.size());
  std::size_t next = 0, done = 0;
  // Ids are indexes into `requests`, so the pool must be idle on entry. With two workers and three
  // requests, 0 and 1 go out first; if 1 is answered first, it fills slot 1 and 2 goes out next.
  while (done < requests.size()) {
    while (next < requests.size() && Submit(next, requests[next])) ++next;
    Answer a = Next();
    answers[a.id] = std::move(a.text);
    ++done;
  }
  return answers;
}

int Workers::DefaultCount() {
  if (const char* env = std::getenv("LINEFALL_WORKERS")) {
    // Text that is no number gives 0 and falls through to the core count.
    if (int n = std::atoi(env); n > 0) return n;
  }
  // The cores this process may run on (a machine's share, under taskset or a container's
  // affinity), not all the machine has.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  // hardware_concurrency may answer 0 when it cannot tell.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace linefall::solver
