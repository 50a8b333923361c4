// A pool of worker processes, one per core: each is forked from this process before any engine
// exists (the engine is process-wide), reads one request line at a time and answers with one
// line. A worker that dies is replaced, and its request is answered as failed.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linefall::solver {

class Workers {
 public:
  // Runs in a worker: the answer to one request (neither may hold a line break).
  using Job = std::function<std::string(const std::string& request)>;

  struct Answer {
    std::uint64_t id;
    std::optional<std::string> text;  // none when the worker died on this request
  };

  Workers(int count, Job job);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Count() const { return static_cast<int>(workers_.size()); }
  int Busy() const;
  // Hands the request to an idle worker; false when every worker is busy.
  bool Submit(std::uint64_t id, const std::string& request);
  // The next answer of a busy worker; waits for it. There must be a busy worker.
  Answer Next();

  // Every request answered, in order, using every worker.
  std::vector<std::optional<std::string>> Map(const std::vector<std::string>& requests);

  // Every core this process may run on, or the LINEFALL_WORKERS environment variable when set.
  static int DefaultCount();

 private:
  struct Worker {
    pid_t pid = -1;
    int toWorker = -1, fromWorker = -1;
    std::string buffer;
    std::optional<std::uint64_t> job;
  };
  void Start(Worker& w);
  void Stop(Worker& w);

  Job job_;
  std::vector<Worker> workers_;
};

}  // namespace linefall::solver
