// The persistent key-value store: string keys holding 32-bit integers or strings, kept on a
// medium (on the desktop, one SQLite file in the data folder). Reads and writes work on memory;
// Save() makes the whole store durable in one transaction. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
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
  // contents. Returns false (with an error line) when the medium refused the write.
  bool Save();

  // Every key with its value, in key order (for the state dump).
  const std::map<std::string, Value>& Entries() const { return values_; }
  // Where the medium keeps the store (empty for one that is no file).
  std::filesystem::path File() const { return medium_->Location(); }

  // The store the game's accessors use; set by the engine.
  static Store& Main();
  static void SetMain(Store* store);

 private:
  std::unique_ptr<StoreMedium> medium_;
  StoreMedium::Entries values_;
  StoreMedium::Changes dirty_;
  bool clearAll_ = false;
};

}  // namespace lf
