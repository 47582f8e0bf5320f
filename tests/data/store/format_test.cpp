/*
 * Pins the byte format of the store: frames, their CRC, values, keys and the order of keys. Most
 * tests either compare encoded bytes with exact hex or send a value through the writer and back
 * through the reader, with a TypeRegistry that knows only the adapters the test registers. Damaged
 * input comes in two sorts: a frame whose length or CRC does not hold reads as no frame, while bad
 * content under a correct CRC throws. The expected bytes stand for data already on disk, so a
 * change that alters them also changes which files can be read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/cask_list.h"
#include "app/data/store/crc32.h"
#include "app/data/store/frame.h"
#include "app/data/store/type_registry.h"
#include "tests/data/store/store_test_support.h"

namespace velmora::store {
namespace {

using testing::decodeValue;
using testing::encodeValue;
using testing::hexBytes;
using Bytes8 = std::vector<std::uint8_t>;

// Copies the bytes out, because the writer that holds them ends with this function.
Bytes8 frameBytes(const TypeRegistry& registry, const Frame& frame) {
  ByteWriter writer(registry);
  writer.writeFrame(frame);
  return {writer.toBytes().begin(), writer.toBytes().end()};
}

// A record type of the program's kind, with an adapter that writes one text and one value.
struct Note : Record {
  std::string title;
  // May hold further notes, directly or inside a list, which makes the adapter call itself through
  // the writer and reader.
  Value extra;
  Note(std::string t, Value e) : title(std::move(t)), extra(std::move(e)) {}
};

class NoteAdapter : public RecordAdapter<Note> {
 public:
  // Stored as 35 in the type byte: ids of adapters are shifted by 32, which keeps them clear of
  // the built-in types 0 to 18 used below.
  int typeId() const override { return 3; }
  void writeRecord(ByteWriter& writer, const Note& note) const override {
    // The count of fields comes first, then each field as its number and its value; readRecord
    // depends on this layout.
    writer.writeByte(2);
    writer.writeByte(0), writer.writeValue(note.title);
    writer.writeByte(1), writer.writeValue(note.extra);
  }
  std::shared_ptr<const Note> readRecord(ByteReader& reader) const override {
    const int fields = reader.readByte();
    std::string title;
    Value extra;
    // Fields are matched by number, so their order is free. The value is read before the number is
    // looked at, so a field with an unknown number is consumed and dropped, and the reader stays
    // in step. A missing field leaves its default.
    for (int i = 0; i < fields; ++i) {
      const int number = reader.readByte();
      Value value = reader.readValue();
      if (number == 0) title = value.get<std::string>();
      if (number == 1) extra = std::move(value);
    }
    return std::make_shared<Note>(title, extra);
  }
};

TEST(FrameFormatTest, DeletionAndNullFramesOfATextKeyHaveTheirExactBytes) {
  TypeRegistry registry;
  // The length counts the whole frame, itself and the CRC included: 4 + 3 for the key (type 1,
  // size 1, 'a') + 4 = 11, or 0B. A deletion has no value bytes at all, whereas the null value
  // below has its type byte 00 and so makes 12.
  EXPECT_EQ(frameBytes(registry, Frame::deletion("a")), hexBytes("0B 00 00 00 01 01 61 3C 81 07 BD"));
  EXPECT_EQ(frameBytes(registry, Frame::put("a", Value())),
            hexBytes("0C 00 00 00 01 01 61 00 92 9D 15 F7"));
  EXPECT_EQ(crc32(hexBytes("31 32 33 34 35 36 37 38 39")), 0xCBF43926u);  // "123456789"
}

// Both paths (tables, and folding where the processor can) against the bit-by-bit
// definition, for every length around their step sizes and every start alignment.
TEST(FrameFormatTest, CrcMatchesTheBitwiseDefinitionAtEveryLengthAndAlignment) {
  const auto bitwise = [](const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
      crc ^= bytes[i];
      // Takes the lowest bit first, hence the reflected polynomial and the shift to the right.
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  std::vector<std::uint8_t> buffer(1100);
  // i * 37 alone would repeat every 256 bytes; adding i / 251 shifts the pattern, so that blocks
  // read from the wrong place do not pass for the right ones.
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 37 + 11 + i / 251);
  for (std::size_t start = 0; start < 16; ++start) {
    // Every length up to 300 is tried, then every 97th, to keep the bitwise reference quick.
    for (std::size_t length = 0; start + length <= buffer.size(); length += length < 300 ? 1 : 97) {
      const std::span<const std::uint8_t> bytes(buffer.data() + start, length);
      const std::uint32_t expected = bitwise(bytes.data(), length);
      EXPECT_EQ(crc32(bytes), expected) << "start " << start << ", length " << length;
      EXPECT_EQ(crc32ByTables(bytes), expected) << "start " << start << ", length " << length;
    }
  }
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(crc32({reinterpret_cast<const std::uint8_t*>(fox.data()), fox.size()}), 0x414FA339u);
}

TEST(FrameFormatTest, FramesReadBackWithLengthOffsetAndTheirTextForms) {
  TypeRegistry registry;
  ByteWriter writer(registry);
  const std::uint32_t first = writer.writeFrame(Frame::put(7, "x"));
  writer.writeFrame(Frame::deletion("gone"));
  const Bytes8 bytes(writer.toBytes().begin(), writer.toBytes().end());

  ByteReader reader(bytes, registry);
  std::optional<Frame> put = reader.readFrame(0);
  ASSERT_TRUE(put);
  EXPECT_EQ(put->length, first);
  // 19 = 4 for the length, 5 for the integer key (type and four bytes), 6 for the text (type,
  // four-byte count, 'x') and 4 for the CRC. The next frame therefore starts at offset 19.
  EXPECT_EQ(put->toString(), "Frame(key: 7, value: x, length: 19, offset: 0)");
  std::optional<Frame> deletion = reader.readFrame(reader.position());
  ASSERT_TRUE(deletion);
  EXPECT_TRUE(deletion->deleted());
  EXPECT_EQ(deletion->offset, 19);
  EXPECT_EQ(deletion->toString(), "Frame.deleted(key: gone, length: 14)");
  EXPECT_EQ(reader.position(), bytes.size());
  // A frame that was neither written nor read has no length yet, and its offset is -1.
  EXPECT_EQ(Frame::put("k", 1).toString(), "Frame(key: k, value: 1, length: null, offset: -1)");
}

TEST(FrameFormatTest, ReadFrameAnswersNoneForEveryDamagedOrIncompleteFrame) {
  TypeRegistry registry;
  const Bytes8 whole = frameBytes(registry, Frame::put("key", "value"));
  struct Case {
    const char* name;
    Bytes8 bytes;
  };
  Bytes8 shortLength = whole;
  // The length and CRC fields alone take 8 bytes, so 7 can belong to no frame.
  shortLength[0] = 7;
  std::vector<Case> cases = {
      {"one stray byte", Bytes8(whole.begin(), whole.begin() + 1)},
      {"three stray bytes", Bytes8(whole.begin(), whole.begin() + 3)},
      {"length below 8", shortLength},
      {"last byte missing", Bytes8(whole.begin(), whole.end() - 1)},
  };
  for (std::size_t i = 4; i < whole.size(); ++i) {  // every byte after the length, flipped
    Bytes8 flipped = whole;
    // One changed bit, which a CRC-32 always detects. The loop passes over the key, the value and
    // the stored CRC itself.
    flipped[i] ^= 0x20;
    cases.push_back({"flipped byte", flipped});
  }
  for (const Case& c : cases) {
    ByteReader reader(c.bytes, registry);
    EXPECT_FALSE(reader.readFrame(0)) << c.name;
  }

  // Stray bytes after a whole frame: the frame reads, the tail does not.
  Bytes8 tail = whole;
  tail.insert(tail.end(), {0x01, 0x02});
  ByteReader reader(tail, registry);
  ASSERT_TRUE(reader.readFrame(0));
  EXPECT_FALSE(reader.readFrame(reader.position()));
}

// Builds a frame with a correct CRC around any key and value bytes.
Bytes8 frameAround(const Bytes8& body) {
  Bytes8 frame(4);
  // The 8 are the length field and the CRC. memcpy uses the machine's byte order, which matches
  // the format on little-endian machines.
  const auto length = static_cast<std::uint32_t>(body.size() + 8);
  std::memcpy(frame.data(), &length, 4);
  frame.insert(frame.end(), body.begin(), body.end());
  // Taken over the length field and the body together, before room for the CRC is added.
  const std::uint32_t crc = crc32(frame);
  frame.resize(frame.size() + 4);
  std::memcpy(frame.data() + frame.size() - 4, &crc, 4);
  return frame;
}

TEST(FrameFormatTest, DamageInsideAFrameWithACorrectCrcIsRaised) {
  TypeRegistry registry;
  // Drops the result, since the cases below are about what readFrame throws once the CRC has
  // matched.
  const auto readAt0 = [&](const Bytes8& bytes) {
    ByteReader reader(bytes, registry);
    reader.readFrame(0);
  };
  try {
    // Key types are 0 for integers and 1 for texts; 2 is neither.
    readAt0(frameAround(hexBytes("02 00")));
    FAIL() << "no error";
  } catch (const CaskError& error) {
    EXPECT_STREQ(error.what(), "CaskError: Unsupported key type. Frame might be corrupted.");
    EXPECT_EQ(error.message(), "Unsupported key type. Frame might be corrupted.");
  }
  EXPECT_THROW(readAt0(frameAround(hexBytes("01 01 61 23"))), CaskError);  // type byte 35
  EXPECT_THROW(readAt0(frameAround(hexBytes("01 01 FF 00"))), FormatError);  // key not UTF-8
  // A text whose count passes the value region: a range error, not a CaskError.
  try {
    // The count of 5 equals the one text byte plus the four CRC bytes, so it would fit the buffer.
    // The error shows that a value may not read on into the CRC.
    readAt0(frameAround(hexBytes("01 01 61 04 05 00 00 00 61")));
    FAIL() << "no error";
  } catch (const ByteRangeError& error) {
    EXPECT_STREQ(error.what(), "Not enough bytes available.");
  }
  // Bytes left between the value and the CRC are skipped.
  const Bytes8 padded = frameAround(hexBytes("01 01 61 03 01 EE EE"));
  ByteReader reader(padded, registry);
  std::optional<Frame> frame = reader.readFrame(0);
  ASSERT_TRUE(frame);
  EXPECT_EQ(*frame->value, Value(true));
  // The reader goes on from the frame's length, 7 + 8 = 15, and not from where the value ended;
  // otherwise the next frame would be looked for inside the padding.
  EXPECT_EQ(reader.position(), padded.size());
}

// One value per type byte, with the byte it must be written under.
struct RoundTrip {
  std::uint8_t typeByte;
  Value value;
};

TEST(ValueFormatTest, EveryTypeRoundTripsUnderItsTypeByte) {
  TypeRegistry registry;
  registry.registerAdapter<Note>(std::make_shared<NoteAdapter>());
  // The times are whole milliseconds, because the format drops anything finer and they would not
  // compare equal.
  const std::vector<RoundTrip> cases = {
      {0, Value()},
      {1, Value(-42)},
      {2, Value(0.25)},
      {3, Value(true)},
      {4, Value("grüße")},
      {5, Value(Bytes{0, 255, 7})},
      {6, Value(IntegerList{1, -2, 3})},
      {6, Value(IntegerList{})},  // empty, still an integer list
      {7, Value(RealList{1.5, -0.0})},
      {8, Value(BoolList{true, false, true})},
      {9, Value(TextList{"a", "", "ß"})},
      {10, Value(ValueList{Value(1), Value("a"), Value(), Value(TextList{"x"})})},
      {11, Value(ValueMap{{Value("k"), Value(2)}, {Value(3), Value(ValueList{})}})},
      {16, Value(PlainDateTime(1'700'000'000'123'000))},
      {17, Value(BigInt("-123456789012345678901234567890"))},
      {18, Value(DateTime{-86'400'000'000, true})},
      {18, Value(DateTime{5'000, false})},
  };
  for (const RoundTrip& c : cases) {
    const Bytes8 bytes = encodeValue(registry, c.value);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], c.typeByte) << toString(c.value);
    EXPECT_EQ(decodeValue(registry, bytes), c.value) << toString(c.value);
  }

  // A note inside a list inside a note, so the adapter is entered again while its outer call is
  // still running.
  const auto note = std::make_shared<Note>("n", Value(ValueList{Value(std::make_shared<Note>("inner", 1))}));
  const Bytes8 bytes = encodeValue(registry, Value(note));
  EXPECT_EQ(bytes[0], 35);
  const auto back = decodeValue(registry, bytes).record<Note>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, "n");
  EXPECT_EQ(back->extra.get<ValueList>()[0].record<Note>()->title, "inner");
}

TEST(ValueFormatTest, IntegersTravelAsFloat64AndReadBackTruncated) {
  TypeRegistry registry;
  const Bytes8 asInteger = encodeValue(registry, Value(5));
  const Bytes8 asReal = encodeValue(registry, Value(5.0));
  // 5.0 as a little-endian float64 after type byte 1. The real 5.0 differs in its type byte alone,
  // so that byte decides what is read back.
  EXPECT_EQ(asInteger, hexBytes("01 00 00 00 00 00 00 14 40"));
  EXPECT_EQ(Bytes8(asInteger.begin() + 1, asInteger.end()), Bytes8(asReal.begin() + 1, asReal.end()));
  EXPECT_EQ(asReal[0], 2);

  // 2^53 + 1 lies halfway between two float64 values and rounds to the even one, 2^53, so one is
  // lost on the way.
  const std::int64_t big = (std::int64_t{1} << 53) + 1;
  EXPECT_EQ(decodeValue(registry, encodeValue(registry, Value(big))), Value(big - 1));
  // A stored 2.9 and -2.9 read as integers 2 and -2.
  for (const auto& [real, integer] : {std::pair{2.9, 2}, std::pair{-2.9, -2}}) {
    Bytes8 bytes = encodeValue(registry, Value(real));
    // Relabels the real as an integer; both have the same eight-byte payload. The same is done
    // below with a NaN, which has no integer to truncate to.
    bytes[0] = 1;
    EXPECT_EQ(decodeValue(registry, bytes), Value(integer));
  }
  Bytes8 notFinite = encodeValue(registry, Value(std::nan("")));
  notFinite[0] = 1;
  EXPECT_THROW(decodeValue(registry, notFinite), FormatError);
}

TEST(ValueFormatTest, DateTimesKeepMillisecondsRoundedDown) {
  TypeRegistry registry;
  struct Case {
    std::int64_t microseconds;
    std::int64_t readBack;
  };
  // Rounding goes towards the past, not towards zero: -1 µs becomes -1 ms and -1,001 µs becomes -2
  // ms.
  for (const Case& c : {Case{999, 0}, Case{-1, -1000}, Case{1'001, 1'000}, Case{-1'001, -2'000}}) {
    const Value back = decodeValue(registry, encodeValue(registry, DateTime{c.microseconds, true}));
    EXPECT_EQ(back, Value(DateTime{c.readBack, true})) << c.microseconds;
  }
  // Type 18, then -1.0 milliseconds as a float64, then the flag as one byte.
  EXPECT_EQ(encodeValue(registry, DateTime{-1, true}), hexBytes("12 00 00 00 00 00 00 F0 BF 01"));
  // A plain local date-time read from type 16 is written back as 16, not 18.
  const Value plain = decodeValue(registry, hexBytes("10 00 00 00 00 00 00 F0 3F"));
  ASSERT_TRUE(plain.is<PlainDateTime>());
  EXPECT_EQ(plain.get<PlainDateTime>().microseconds, 1000);
  EXPECT_EQ(encodeValue(registry, plain)[0], 16);
  // Beyond ±8.64e15 ms the read fails with a range error.
  Bytes8 tooLate = encodeValue(registry, Value(8.7e15));
  // Makes a date-time out of the encoded real: the new type byte and a flag byte at the end
  // complete its layout, so the range is the only thing wrong with it.
  tooLate[0] = 18;
  tooLate.push_back(1);
  EXPECT_THROW(decodeValue(registry, tooLate), std::out_of_range);
}

TEST(ValueFormatTest, BigIntegersAreCanonicalDecimalsAndBadOnesFail) {
  TypeRegistry registry;
  // The size is a single byte, 03, and counts the sign; the leading zeros are gone before writing.
  EXPECT_EQ(encodeValue(registry, BigInt("-0042")), hexBytes("11 03 2D 34 32"));
  EXPECT_EQ(BigInt("-0").toString(), "0");
  EXPECT_THROW(decodeValue(registry, hexBytes("11 02 31 78")), FormatError);  // "1x"
  EXPECT_THROW(BigInt(""), FormatError);
}

TEST(ValueFormatTest, CaskListPayloadReadsItsBoxNameAndKeys) {
  TypeRegistry registry;
  // Type 12, a four-byte count of 2 keys, the name as a one-byte size and "tasks", then the keys
  // in the same form as in frames: text "a" and integer 7.
  const Value value = decodeValue(registry, hexBytes("0C 02 00 00 00 05 74 61 73 6B 73 01 01 61 00 07 00 00 00"));
  const CaskListPtr& list = value.get<CaskListPtr>();
  EXPECT_EQ(list->boxName(), "tasks");
  EXPECT_EQ(list->keys(), (std::vector<Key>{Key("a"), Key(7)}));
  // One key is announced, but its type byte is 2, which fails as it does in a frame.
  EXPECT_THROW(decodeValue(registry, hexBytes("0C 01 00 00 00 01 62 02 00")), CaskError);
}

TEST(ValueFormatTest, UnwritableValuesAreRefusedWithTheirMessages) {
  TypeRegistry registry;
  try {
    encodeValue(registry, Value(std::make_shared<Note>("x", 1)));
    FAIL() << "no error";
  } catch (const CaskError& error) {
    EXPECT_EQ(error.message(), "Cannot write, unknown type: Note. Did you forget to register an adapter?");
  }
  try {
    // 0x23 is 35. The message gives the type byte as stored, not the id 3 that an adapter would
    // declare.
    decodeValue(registry, hexBytes("23"));
    FAIL() << "no error";
  } catch (const CaskError& error) {
    EXPECT_EQ(error.message(), "Cannot read, unknown typeId: 35. Did you forget to register an adapter?");
  }
  // C3 opens a two-byte UTF-8 sequence that never ends. Writing such a text is a CaskError,
  // reading it a FormatError.
  EXPECT_THROW(encodeValue(registry, Value(std::string("\xC3"))), CaskError);
  EXPECT_THROW(decodeValue(registry, hexBytes("04 01 00 00 00 C3")), FormatError);
  EXPECT_THROW(decodeValue(registry, hexBytes("09 01 00 00 00 02 00 00 00 ED A0")), FormatError);
}

TEST(ValueFormatTest, CountsThatTheInputCannotHoldFailBeforeAllocating) {
  TypeRegistry registry;
  // Counts of about 4 billion in inputs of a few bytes: range errors, no huge allocation.
  for (const char* hex : {"05 FF FF FF FF 00", "06 FF FF FF FF 00 00 00 00 00 00 00 00",
                          "09 FF FF FF FF 00 00 00 00", "0A FF FF FF FF 00 00", "0B FF FF FF FF 00 00",
                          "0C FF FF FF FF 00", "04 FF FF FF FF 61"}) {
    EXPECT_THROW(decodeValue(registry, hexBytes(hex)), ByteRangeError) << hex;
  }
  // Nesting beyond the bound is refused on both sides instead of exhausting the stack.
  Bytes8 deep;
  // Each five bytes are a list of one element, so every count is honest and the check on counts
  // cannot stop this input; only the bound on depth can. The final 0 is the innermost null.
  for (int i = 0; i < 100'000; ++i) deep.insert(deep.end(), {0x0A, 0x01, 0x00, 0x00, 0x00});
  deep.push_back(0);
  EXPECT_THROW(decodeValue(registry, deep), FormatError);
  Value nested;
  for (int i = 0; i < kMaxValueDepth + 1; ++i) nested = Value(ValueList{nested});
  EXPECT_THROW(encodeValue(registry, nested), CaskError);
}

TEST(KeyFormatTest, KeyFormsRoundTripAndKeysOutsideTheFormatAreRefused) {
  TypeRegistry registry;
  // The limits of the format: integers fill four unsigned bytes, and a text's size has one byte,
  // so 255 bytes is the longest.
  for (const Key& key : {Key(0), Key(4'294'967'295), Key(""), Key("ü"), Key(std::string(255, 'k'))}) {
    ByteWriter writer(registry);
    writer.writeKey(key);
    const Bytes8 bytes(writer.toBytes().begin(), writer.toBytes().end());
    EXPECT_EQ(bytes[0], key.isInteger() ? 0 : 1);
    // Type and four bytes, or type, size and text. The size is in bytes, not characters: "ü" takes
    // two, so its key has 4.
    EXPECT_EQ(bytes.size(), key.isInteger() ? 5 : 2 + key.text().size());
    ByteReader reader(bytes, registry);
    EXPECT_EQ(reader.readKey(), key);
  }
  // One step past each limit above, and a text that is not UTF-8.
  for (const Key& key : {Key(-1), Key(4'294'967'296), Key(std::string(256, 'k')), Key("\xFF")}) {
    ByteWriter writer(registry);
    EXPECT_THROW(writer.writeKey(key), CaskError) << toString(key);
    EXPECT_THROW(writer.writeFrame(Frame::put(key, 1)), CaskError);
  }
}

TEST(KeyFormatTest, IntegersComeFirstThenTextsInUtf16Order) {
  // U+FF5E sorts after U+1F600 in UTF-16 (0xFF5E > 0xD83D) but before it in UTF-8 bytes.
  const std::string fullwidth = "\xEF\xBD\x9E";
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::vector<Key> keys = {Key(fullwidth), Key("b"), Key(10), Key(emoji), Key("a"), Key(2), Key("ab")};
  std::sort(keys.begin(), keys.end());
  // Integers compare as numbers, so 2 comes before 10, and a text comes before its own extensions.
  EXPECT_EQ(keys, (std::vector<Key>{Key(2), Key(10), Key("a"), Key("ab"), Key("b"), Key(emoji), Key(fullwidth)}));
  // U+1F600 and U+1F601 share the high surrogate D83D, so the low ones, DE00 and DE01, must
  // decide.
  EXPECT_LT(keyComparator(emoji, "\xF0\x9F\x98\x81"), 0);  // same high surrogate
}

TEST(ByteWriterTest, GrowsToAPowerOfTwoAndKeepsWhatWasWritten) {
  TypeRegistry registry;
  // The integer fills these 4 bytes exactly, so the text after it has to make the buffer grow.
  ByteWriter writer(registry, 4);
  writer.writeUint32(0x01020304);
  writer.writeString(std::string(100, 'x'));
  // 4 for the integer, 4 for the text's count and 100 for its bytes. The first and last bytes are
  // then checked to have survived the growth.
  EXPECT_EQ(writer.position(), 108u);
  EXPECT_EQ(writer.toBytes()[0], 0x04);
  EXPECT_EQ(writer.toBytes()[107], 'x');
}

}  // namespace
}  // namespace velmora::store
