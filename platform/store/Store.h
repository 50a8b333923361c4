// The persistent key-value store: string keys holding 32-bit integers or strings, kept in one
// SQLite file in the data folder. Reads and writes work on memory; Save() makes the whole
// store durable in one transaction. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace lf {

class Store {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // Opens the file, creating it and its folders when missing. A file that is unreadable or not a
  // store is moved aside (kept next to it, never deleted), an error line says so, and the store
  // starts empty. When the file cannot be written, an error line says so, the store holds what
  // the file holds (if it can be read) and changes stay in memory: Save() returns false.
  // One copy of the game at a time writes a store (a lock held beside the file, FILE.lock): a
  // second copy on the same file says so in one line and runs on what the file holds, saving
  // nothing, so that the two never overwrite each other's progress.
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
  const std::filesystem::path& File() const { return file_; }
  // Whether another copy of the game holds the file, so that this one saves nothing.
  bool HeldElsewhere() const { return heldElsewhere_; }

  // The store the game's accessors use; set by the engine.
  static Store& Main();
  static void SetMain(Store* store);

 private:
  struct Db;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::map<std::string, bool> dirty_;  // key -> present (false: deleted)
  bool clearAll_ = false;
  int lock_ = -1;  // descriptor of FILE.lock, locked while this store may write
  bool heldElsewhere_ = false;
  int batches_ = 0;
  bool saveDeferred_ = false;
  std::function<void()> onSaved_;
  std::unique_ptr<Db> db_;
};

}  // namespace lf
