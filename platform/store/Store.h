// The persistent key-value store: string keys holding 32-bit integers or strings, kept on a
// medium (on the desktop, one SQLite file in the data folder). Reads and writes work on memory;
// Save() makes the whole store durable in one transaction. Main thread only.
#pragma once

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

  void SetInt(const std::string& key, std::int32_t value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save; afterwards the file holds exactly the store's
  // contents. Returns false (with an error line) when the medium refused the write. Inside a
  // Batch the write waits for the batch's end (and this returns true).
  bool Save();

  // Whether changes wait for a save (one the medium refused, or none asked yet).
  bool Pending() const { return clearAll_ || !dirty_.empty(); }
  // At shutdown: saves what is pending. False, with an error line that says progress is lost,
  // when it cannot be written; true when nothing waits, or when another copy of the game holds
  // the file (said when it was opened).
  bool Flush();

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
  std::unique_ptr<StoreMedium> medium_;
  StoreMedium::Entries values_;
  StoreMedium::Changes dirty_;
  bool clearAll_ = false;
  int batches_ = 0;
  bool saveDeferred_ = false;
  std::function<void()> onSaved_;
};

}  // namespace lf
