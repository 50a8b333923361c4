// What a store is kept on: a file on the desktop, another medium on another target. The store
// holds its values in memory; the medium hands them over once, when the store opens, and takes
// each save as one transaction.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace lf {

class StoreMedium {
 public:
  using Value = std::variant<std::int32_t, std::string>;
  using Entries = std::map<std::string, Value>;
  using Changes = std::map<std::string, bool>;  // key -> present (false: deleted)

  virtual ~StoreMedium() = default;

  // What the medium held when it was opened, and the keys it asks the next save to write again
  // (rows it had to fix or drop while reading). Called once.
  virtual void Load(Entries& values, Changes& changes) = 0;
  // False when saves cannot reach the medium (the store then keeps its changes in memory).
  virtual bool Writable() const = 0;
  // All of the changes reach the medium, or none of them (false, with `error` set).
  virtual bool Write(const Entries& values, const Changes& changes, bool clearAll,
                     std::string& error) = 0;
  // Whether the last Write was refused only because another program holds the medium for the
  // moment, so that the same write may succeed later.
  virtual bool Busy() const { return false; }
  // How long a Write waits for another program to let go of the medium before it gives up.
  virtual void WaitWhenBusy(std::chrono::milliseconds /*wait*/) {}
  // The file the medium writes, or empty.
  virtual std::filesystem::path Location() const = 0;
  // Whether another copy of the game holds the medium: it then hands over what it holds and
  // takes no write.
  virtual bool HeldElsewhere() const { return false; }
};

// The desktop's medium: one SQLite file, created with its folders when missing. A file that is
// unreadable or not a store is moved aside (kept next to it, never deleted), an error line says
// so, and the store starts empty. When the file cannot be written, an error line says so, the
// store holds what the file holds (if it can be read) and changes stay in memory. One copy of
// the game at a time writes the file (a lock held beside it, FILE.lock): a second copy on the
// same file says so in one line and runs on what the file holds, saving nothing, so that the
// two never overwrite each other's progress. `flush` false: the file is never flushed to the
// disk, even while it is made, and its journal is kept in memory, for runs whose store is thrown
// away (a solver's plays); a save that returned then still survives the process being killed,
// but not the machine losing power, and a kill in the middle of a save may spoil the file.
std::unique_ptr<StoreMedium> OpenSqliteFile(std::filesystem::path file, bool flush = true);

}  // namespace lf
