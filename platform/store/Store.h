// The persistent key-value store: string keys holding 32-bit integers or strings, kept on a
// medium (on the desktop, one SQLite file in the data folder). Reads and writes work on memory;
// Save() makes the whole store durable in one transaction. Main thread only.
//
// A save never holds a frame up for long: while another program holds the file (a tool with a
// transaction open), a save waits a few milliseconds at most, then keeps its changes pending and
// the engine tries them again once a frame (Retry) until the file is free, and at shutdown.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/store/StoreMedium.h"

namespace lf {

class Store {
 public:
  using Value = StoreMedium::Value;

  // How long a save in a frame waits for another program to let go of the file: a small part of
  // a frame at 60 Hz.
  static constexpr std::chrono::milliseconds kFrameWait{4};
  // How long the last save at shutdown waits for it.
  static constexpr std::chrono::milliseconds kShutdownWait{2000};

  // Holds what the medium holds; changes reach it at Save().
  explicit Store(std::unique_ptr<StoreMedium> medium);
  // The SQLite file at `file` (see OpenSqliteFile).
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const;

  // Setting a key to the value it holds changes nothing and leaves nothing to save.
  void SetInt(const std::string& key, std::int32_t value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save; afterwards the file holds exactly the store's
  // contents. Returns false (with an error line) when the medium refused the write. Inside a
  // Batch the write waits for the batch's end (and this returns true). While the file is busy
  // (Waiting()), this returns false and the changes join the save that waits.
  bool Save();
  // Once a frame: a save that waits for a busy file tries again (at most kFrameWait).
  void Retry();

  // Whether changes wait for a save (one the medium refused, or none asked yet).
  bool Pending() const { return clearAll_ || !dirty_.empty(); }
  // Whether a save waits for another program to let go of the file; it lands at a later Retry,
  // or at the shutdown's Flush.
  bool Waiting() const { return waiting_; }
  // At shutdown: saves what is pending, waiting up to `wait` for a busy file. False, with an
  // error line that says progress is lost, when it cannot be written, also when another copy of
  // the game holds the file and this one changed something; true when nothing waits.
  bool Flush(std::chrono::milliseconds wait = kShutdownWait);

  // One game event made of several changes (a win with its reward): every Save() asked for
  // while a batch is alive becomes one transaction when the outermost batch ends, so that a
  // crash keeps all of the event or none of it.
  class Batch {
   public:
    explicit Batch(Store& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Store& store_;
  };

  // Called after every transaction that reached the file.
  void OnSaved(std::function<void()> handler) { onSaved_ = std::move(handler); }

  // Every key with its value, in key order (for the state dump).
  const std::map<std::string, Value>& Entries() const { return values_; }
  // Where the medium keeps the store (empty for one that is no file).
  std::filesystem::path File() const { return medium_->Location(); }
  // Whether another copy of the game holds the medium, so that this one saves nothing.
  bool HeldElsewhere() const { return medium_->HeldElsewhere(); }

  // The store the game's accessors use; set by the engine.
  static Store& Main();
  static void SetMain(Store* store);

 private:
  bool Holds(const std::string& key, const Value& value) const;
  // One transaction of every pending change, waiting up to `wait` for a busy file.
  bool Write(std::chrono::milliseconds wait);

  std::unique_ptr<StoreMedium> medium_;
  StoreMedium::Entries values_;
  StoreMedium::Changes dirty_;
  bool clearAll_ = false;
  int batches_ = 0;
  bool saveDeferred_ = false;
  bool waiting_ = false;
  std::function<void()> onSaved_;
};

}  // namespace lf
