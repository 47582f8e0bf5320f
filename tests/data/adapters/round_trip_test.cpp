// Every record kind written to a box file and read back from disk by a reopened box.
#include <gtest/gtest.h>

#include "app/data/records/board.h"
#include "app/data/records/comment.h"
#include "app/data/records/task.h"
#include "app/data/store/cask_error.h"
#include "tests/data/adapters/adapter_test_support.h"

namespace velmora::testing {
namespace {

// Each test gets a fresh fixture, and with it a store and a data folder of its own, so the
// "records" box starts out empty.
class RoundTripTest : public AdapterStoreTest {
 protected:
  // Puts the values, closes the box and opens its file anew, so every read comes from disk.
  std::shared_ptr<store::Box> storeAndReopen(const std::vector<std::pair<std::string, store::Value>>& values) {
    std::shared_ptr<store::Box> box = cask.openBox("records");
    for (const auto& [key, value] : values) box->putValue(key, value);
    // The handle above belongs to the box closed here, so callers must use the one returned next.
    cask.closeAll();
    return cask.openBox("records");
  }
};

// The kind serves as the key. Kinds must therefore be unique: a repeated one would overwrite its
// predecessor and fail the length check.
TEST_F(RoundTripTest, EveryRecordKindRoundTripsThroughABoxFile) {
  std::vector<std::pair<std::string, store::Value>> values;
  for (const SampleRecord& record : sampleRecords()) values.emplace_back(record.kind, record.value);
  const std::shared_ptr<store::Box> box = storeAndReopen(values);

  ASSERT_EQ(box->length(), sampleRecords().size());
  for (const SampleRecord& record : sampleRecords()) {
    SCOPED_TRACE(record.kind);
    const store::Value read = box->getValue(record.kind);
    // This compares the record pointers, not their contents. It shows that the box built a new
    // object from the file, without which the content check below would compare a record with
    // itself.
    EXPECT_NE(read.record<store::Record>(), record.value.record<store::Record>());  // a new record
    EXPECT_EQ(record.content(read), record.content(record.value));
  }
}

// Storage keeps whole milliseconds, rounded down. 123456 and 123999 microseconds past the second
// both become 123000, so nothing is rounded up. One microsecond before the epoch becomes -1000 and
// not 0, which a division that cuts towards zero would give.
TEST_F(RoundTripTest, DateTimesKeepTheirMillisecondsAndTheirUtcMark) {
  const auto commentAt = [](DateTime at) {
    return storedValue(Comment({.id = "c", .text = "t", .createdAt = at}));
  };
  const DateTime utc = DateTime::fromMicrosecondsSinceEpoch(1714557600123456, true);
  const DateTime local = DateTime::fromMicrosecondsSinceEpoch(1714557600123999, false);
  const DateTime beforeEpoch = DateTime::fromMicrosecondsSinceEpoch(-1, true);
  const std::shared_ptr<store::Box> box =
      storeAndReopen({{"utc", commentAt(utc)}, {"local", commentAt(local)}, {"before", commentAt(beforeEpoch)}});

  // The lambda returns the date-time by value, so it outlives the temporary record it was read
  // from.
  const auto createdAt = [&](const std::string& key) { return storedRecord<Comment>(box->getValue(key))->createdAt(); };
  EXPECT_EQ(createdAt("utc"), DateTime::fromMicrosecondsSinceEpoch(1714557600123000, true));
  EXPECT_EQ(createdAt("local"), DateTime::fromMicrosecondsSinceEpoch(1714557600123000, false));
  EXPECT_EQ(createdAt("before"), DateTime::fromMicrosecondsSinceEpoch(-1000, true));
}

TEST_F(RoundTripTest, ARecordBoxHoldsItsOwnKindOnly) {
  // The store names a typed box after its record kind.
  cask.openBox("tasks", storedType<Task>());
  // A plain try block is used because the message is checked as well as the type. Returning
  // normally reaches ADD_FAILURE, and an exception of another type leaves the test and fails it.
  try {
    cask.openedBox("tasks", storedType<Board>());
    ADD_FAILURE() << "opened as a board box";
  } catch (const store::CaskError& error) {
    EXPECT_EQ(error.message(), "The box \"tasks\" is already open and of type Box<Task>.");
  }
}

// Works on the process-wide store, which other tests in the same run may share, so it doesn't
// assume that its first call is the one that registers.
TEST(RegisterAdaptersTest, RegistersEveryAdapterOncePerProcess) {
  registerAdapters();
  EXPECT_NO_THROW(registerAdapters());  // a second registration would raise "There is already ..."
  store::Cask& cask = store::Cask::instance();
  for (const SampleRecord& record : sampleRecords()) {
    SCOPED_TRACE(record.kind);
    // A record's type byte is its id plus 32, so Category with id 10 is looked up as 42. The
    // lookup by value below must reach the same entry, or records would be written by one adapter
    // and read by another.
    const store::RegisteredAdapter* entry = cask.findAdapterById(static_cast<std::uint8_t>(record.typeId + 32));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->adapter->typeId(), record.typeId);
    EXPECT_EQ(cask.findAdapterForValue(record.value), entry);
  }
  // Ids 13 to 19 lie between Checklist at 12 and Folder at 20, and no adapter may claim their
  // bytes, 45 to 51.
  for (int unused = 13; unused <= 19; ++unused) EXPECT_EQ(cask.findAdapterById(unused + 32), nullptr);
  // Going past registerAdapters registers the ids a second time, and the store refuses that.
  EXPECT_THROW(registerAdaptersWith(cask), store::CaskError);
}

}  // namespace
}  // namespace velmora::testing
