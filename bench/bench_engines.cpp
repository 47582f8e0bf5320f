/*
 * Puts three key-value stores behind one interface and measures a box file against two minimal
 * loaders. makeEngine picks the store by name; the caller must then open it before any put, get or
 * loadAll, since those use handles that open creates. Failed opens and writes in the LevelDB and
 * SQLite engines surface as exceptions. The two floor functions bypass the engines: both read the
 * file into memory, walk its frames in file order and count distinct keys, differing only in the
 * index they build.
 */
#include "bench/bench_engines.h"

#include <fcntl.h>
#include <leveldb/db.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "app/data/store/cask.h"
#include "app/data/store/crc32.h"

namespace velmora::bench {
namespace {

class CaskEngine : public Engine {
 public:
  void open(const std::string& folder) override {
    cask_ = std::make_unique<store::Cask>();
    cask_->init(folder);
    box_ = cask_->openBox("bench");
  }
  void put(const std::string& key, const std::string& value) override { box_->putValue(key, value); }
  std::size_t get(const std::string& key) override {
    return box_->getValue(key).get<std::string>().size();
  }
  std::size_t loadAll() override {  // opening has decoded every value already
    std::size_t total = 0;
    for (const store::Value& value : box_->boxValues()) total += value.get<std::string>().size();
    return total;
  }
  void close() override {
    // The box handle is dropped before the cask that handed it out.
    box_.reset();
    cask_.reset();
  }

 private:
  std::unique_ptr<store::Cask> cask_;
  std::shared_ptr<store::Box> box_;
};

class LevelDbEngine : public Engine {
 public:
  void open(const std::string& folder) override {
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* db = nullptr;
    check(leveldb::DB::Open(options, folder + "/leveldb", &db));
    // Ownership is taken only after the status check, so a failed open throws with db_ unchanged.
    db_.reset(db);
  }
  void put(const std::string& key, const std::string& value) override {
    leveldb::WriteOptions options;
    // A put returns without waiting for the disk, comparable to synchronous=OFF in the SQLite
    // engine.
    options.sync = false;
    check(db_->Put(options, key, value));
  }
  std::size_t get(const std::string& key) override {
    check(db_->Get(leveldb::ReadOptions(), key, &value_));
    return value_.size();
  }
  std::size_t loadAll() override {
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(leveldb::ReadOptions()));
    std::size_t total = 0;
    // ToString copies each value out, so the scan pays for reading the bytes and not just for
    // stepping over keys.
    for (it->SeekToFirst(); it->Valid(); it->Next()) total += it->value().ToString().size();
    return total;
  }
  void close() override { db_.reset(); }

 private:
  static void check(const leveldb::Status& status) {
    if (!status.ok()) throw std::runtime_error(status.ToString());
  }
  std::unique_ptr<leveldb::DB> db_;
  // Kept between calls so that repeated gets can reuse its capacity instead of allocating each
  // time.
  std::string value_;
};

class SqliteEngine : public Engine {
 public:
  ~SqliteEngine() override { close(); }
  void open(const std::string& folder) override {
    check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db_));
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=OFF");
    // WITHOUT ROWID keeps the rows in the key's own b-tree, so a lookup is one descent and
    // loadAll's ORDER BY needs no sort. The table must exist before the statements below are
    // prepared, or preparing them fails.
    exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID");
    check(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", -1, &put_, nullptr));
    check(sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?", -1, &get_, nullptr));
  }
  void put(const std::string& key, const std::string& value) override {
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so key and value must outlive
    // the step; the caller's references do.
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(put_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    // Ends the write and readies the statement for the next put, which binds both parameters
    // again.
    sqlite3_reset(put_);
  }
  std::size_t get(const std::string& key) override {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(get_) != SQLITE_ROW) throw std::runtime_error("missing key");
    // The blob pointer is valid only until the statement is stepped or reset, so the bytes are
    // copied out first.
    value_.assign(static_cast<const char*>(sqlite3_column_blob(get_, 0)), sqlite3_column_bytes(get_, 0));
    sqlite3_reset(get_);
    return value_.size();
  }
  std::size_t loadAll() override {
    sqlite3_stmt* scan = nullptr;
    check(sqlite3_prepare_v2(db_, "SELECT key, value FROM kv ORDER BY key", -1, &scan, nullptr));
    std::size_t total = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      total += std::string(static_cast<const char*>(sqlite3_column_blob(scan, 1)), sqlite3_column_bytes(scan, 1)).size();
    }
    sqlite3_finalize(scan);
    return total;
  }
  // Also runs from the destructor, so it must tolerate a second call: finalizing a null statement
  // does nothing, and db_ is tested. Statements go first because sqlite3_close refuses with
  // SQLITE_BUSY while any remain.
  void close() override {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    put_ = get_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  void check(int result) {
    // db_ is null here if sqlite3_open could not even allocate a connection, leaving no handle to
    // ask for a message.
    if (result != SQLITE_OK) throw std::runtime_error(db_ ? sqlite3_errmsg(db_) : "sqlite");
  }
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  std::string value_;
};

}  // namespace

std::unique_ptr<Engine> makeEngine(std::string_view name) {
  if (name == "cask") return std::make_unique<CaskEngine>();
  if (name == "leveldb") return std::make_unique<LevelDbEngine>();
  if (name == "sqlite") return std::make_unique<SqliteEngine>();
  throw std::invalid_argument("unknown engine");
}

namespace {

std::vector<std::uint8_t> readWhole(const std::string& boxFile) {
  const int fd = ::open(boxFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + boxFile);
  const off_t size = ::lseek(fd, 0, SEEK_END);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A read may return fewer bytes than asked, so the loop continues from done. pread takes its
    // own offset, which makes the end position left by lseek irrelevant.
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // Trims the buffer to what arrived: if 100 bytes were expected and reading stopped after 60, 60
  // remain.
  bytes.resize(done);
  return bytes;
}

// Calls each(key, offset) for every whole frame with a matching CRC (text keys: 01, n, bytes).
template <class Each>
void walkFrames(const std::vector<std::uint8_t>& bytes, Each each) {
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::uint32_t length;
    std::memcpy(&length, bytes.data() + at, 4);
    // The length counts the whole frame, including its own 4 bytes and the 4 of the CRC, hence the
    // minimum of 8. The subtraction cannot wrap, as the loop condition keeps at within the buffer.
    if (length < 8 || length > bytes.size() - at) break;
    std::uint32_t crc;
    std::memcpy(&crc, bytes.data() + at + length - 4, 4);
    // The CRC covers everything before it: in a frame of 20 bytes, bytes 0 to 15, with the CRC at
    // 16. A mismatch ends the walk, so later frames are not visited either.
    if (crc != store::crc32({bytes.data() + at, length - 4})) break;
    // Byte 5 holds the key's length and the key starts at byte 6. The view points into bytes and
    // is valid only as long as that buffer.
    each(std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 6), bytes[at + 5]), at);
    at += length;
  }
}

}  // namespace

std::size_t loadFloor(const std::string& boxFile) {
  const std::vector<std::uint8_t> bytes = readWhole(boxFile);
  std::map<std::string, std::uint64_t> index;
  // A later frame replaces the offset of an earlier one: a at 0, b at 20 and a at 40 leave a→40
  // and b→20, so the result is 2.
  walkFrames(bytes, [&](std::string_view key, std::size_t at) { index.insert_or_assign(std::string(key), at); });
  return index.size();
}

std::size_t loadStrictFloor(const std::string& boxFile) {
  const std::vector<std::uint8_t> bytes = readWhole(boxFile);
  // The views borrow from bytes, so bytes must stay alive and unresized while the index is used.
  std::vector<std::pair<std::string_view, std::size_t>> index;
  walkFrames(bytes, [&](std::string_view key, std::size_t at) { index.emplace_back(key, at); });
  // The last frame of a key wins: sort by key, then by offset, and keep the last of each run.
  std::sort(index.begin(), index.end());
  // unique keeps the first of each run, so going backwards keeps the highest offset. Sorted (a,0),
  // (a,40), (b,20) is seen as (b,20), (a,40), (a,0); the last is dropped and the distance is 2.
  // The survivors sit at the back of the vector.
  const auto last = std::unique(index.rbegin(), index.rend(), [](const auto& a, const auto& b) { return a.first == b.first; });
  return static_cast<std::size_t>(last - index.rbegin());
}

}  // namespace velmora::bench
