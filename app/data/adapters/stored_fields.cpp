/*
 * Turns record fields into store values and back, checking the kind of each value on the way in.
 * When saving, the storedFieldValue overloads wrap a field and FieldWriter writes it after its
 * number, with the field count in front. When loading, the StoredFields constructor consumes the
 * whole payload into a vector indexed by field number, and the getters then pick values from it in
 * any order. A wrong field sequence in a writing adapter raises std::logic_error, while stored
 * data of the wrong kind raises StoredRecordError with a message built by describe.
 */
#include "app/data/adapters/stored_fields.h"

#include <utility>

#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"

namespace velmora {

using store::Value;
using store::ValueType;

namespace {

// "a text", "none", "a BoardColumn": what a message says was found.
std::string describe(const Value& value) {
  switch (value.type()) {
    case ValueType::null: return "none";
    case ValueType::integer: return "an integer";
    case ValueType::real: return "a real";
    case ValueType::boolean: return "a flag";
    case ValueType::text: return "a text";
    case ValueType::byteList: return "a byte list";
    case ValueType::integerList: return "an integer list";
    case ValueType::realList: return "a real list";
    case ValueType::boolList: return "a flag list";
    case ValueType::textList: return "a text list";
    case ValueType::list: return "a list";
    case ValueType::map: return "a map";
    case ValueType::caskList: return "a CaskList";
    case ValueType::plainDateTime:
    case ValueType::dateTime: return "a date-time";
    case ValueType::bigInteger: return "a big integer";
    // A record leaves the switch to be named by its dynamic type below, since the type tag alone
    // does not tell which record it is.
    case ValueType::record: break;
  }
  // "StoredRecord<velmora::Task>" names the record Task.
  std::string name = store::typeName(value.dynamicType());
  // The template wrapper has to come off before the namespace. For "StoredRecord<velmora::Task>",
  // open is 12, so 27 - 12 - 2 = 13 characters remain, "velmora::Task", and the scope step leaves
  // "Task". Cutting at "::" first would leave "Task>".
  const std::size_t open = name.find('<');
  if (open != std::string::npos && name.back() == '>') name = name.substr(open + 1, name.size() - open - 2);
  const std::size_t scope = name.rfind("::");
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return "a " + name;
}

// Points into the given value, so the result must not outlive it; null when the value is of
// another kind.
const std::string* textIn(const Value& value) { return value.getIf<std::string>(); }

}  // namespace

Value storedFieldValue(const std::string& text) { return Value(text); }
// An absent text becomes a null value, which optionalText reads back as none. An empty text stays
// a text, so the two remain distinct in the store.
Value storedFieldValue(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }
Value storedFieldValue(std::int64_t integer) { return Value(integer); }
Value storedFieldValue(const std::optional<std::int64_t>& integer) {
  return integer ? Value(*integer) : Value();
}
Value storedFieldValue(double real) { return Value(real); }
Value storedFieldValue(bool flag) { return Value(flag); }
Value storedFieldValue(const DateTime& dateTime) {
  return Value(store::DateTime{dateTime.microsecondsSinceEpoch(), dateTime.isUtc()});
}
Value storedFieldValue(const std::optional<DateTime>& dateTime) {
  return dateTime ? storedFieldValue(*dateTime) : Value();
}
Value storedFieldValue(const std::vector<std::string>& texts) { return Value(store::TextList(texts)); }
// Entries are appended in the map's iteration order, and mapOf reads them by position, which is
// how the order survives a round trip.
Value storedFieldValue(const IntegerMap& map) {
  store::ValueMap entries;
  entries.reserve(map.size());
  for (const auto& [key, integer] : map) entries.emplace_back(Value(key), Value(integer));
  return Value(std::move(entries));
}
Value storedFieldValue(const TextMap& map) {
  store::ValueMap entries;
  entries.reserve(map.size());
  for (const auto& [key, text] : map) entries.emplace_back(Value(key), Value(text));
  return Value(std::move(entries));
}

FieldWriter::FieldWriter(store::ByteWriter& writer, int fieldCount)
    : writer_(writer), fieldCount_(fieldCount) {
  // The count takes a single byte, as does each field number, so fieldCount must lie between 0 and
  // 255.
  writer_.writeByte(static_cast<std::uint8_t>(fieldCount));
}

FieldWriter& FieldWriter::put(int number, const Value& value) {
  // Fields must arrive as 0, 1, 2 and so on, without gaps or repeats. The second test stops a
  // field beyond the announced count: with fieldCount 3, number 3 matches next_ after three writes
  // but is still refused.
  if (number != next_ || number >= fieldCount_) {
    throw std::logic_error("Field " + std::to_string(number) + " written out of order");
  }
  writer_.writeByte(static_cast<std::uint8_t>(number));
  writer_.writeValue(value);
  ++next_;
  return *this;
}

// Writes nothing itself, so it belongs after the last field. As put refuses fields past the count,
// a mismatch here means too few were written.
void FieldWriter::finish() const {
  if (next_ != fieldCount_) {
    throw std::logic_error("Record written with " + std::to_string(next_) + " of " +
                           std::to_string(fieldCount_) + " fields");
  }
}

// Every slot starts as a null value, so a field the payload lacks looks the same to the getters as
// one stored as null.
StoredFields::StoredFields(store::ByteReader& reader, std::string recordName, int fieldCount)
    : recordName_(std::move(recordName)), values_(static_cast<std::size_t>(fieldCount)) {
  // The loop follows the stored count, not fieldCount, so a payload with fewer or more fields
  // still loads. With fieldCount 3 and stored numbers 0 to 4, fields 3 and 4 are dropped.
  const int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    const std::uint8_t number = reader.readByte();
    // The value is read before its number is checked, because the reader has to move past it to
    // reach the next field number.
    Value value = reader.readValue();
    if (number < values_.size()) values_[number] = std::move(value);
  }
}

// A number outside the record's field count, negative ones included, raises std::out_of_range
// rather than StoredRecordError: that is a mistake in the calling adapter, not in the data.
const Value& StoredFields::at(int number) const { return values_.at(static_cast<std::size_t>(number)); }

// Checks only that something is stored; recordList relies on listOf afterwards to check the kind.
const Value& StoredFields::required(int number, std::string_view name) const {
  const Value& value = at(number);
  if (value.isNull()) throw fieldError(number, name, "a value", value);
  return value;
}

// Builds the error without throwing it, so that each getter ends in a visible throw.
StoredRecordError StoredFields::fieldError(int number, std::string_view name,
                                           std::string_view expected, const Value& found) const {
  return StoredRecordError("Stored " + recordName_ + ": field " + std::to_string(number) + " (" +
                           std::string(name) + ") must be " + std::string(expected) + ", not " +
                           describe(found) + ".");
}

// For a map, index is the position of the entry, not its key. A message reads like "element 1 of
// field 3 (name) must be a text, not an integer."
StoredRecordError StoredFields::elementError(int number, std::string_view name, std::size_t index,
                                             const std::string& expected, const Value& found) const {
  return StoredRecordError("Stored " + recordName_ + ": element " + std::to_string(index) +
                           " of field " + std::to_string(number) + " (" + std::string(name) +
                           ") must be " + expected + ", not " + describe(found) + ".");
}

std::string StoredFields::text(int number, std::string_view name) const {
  const Value& value = at(number);
  if (const std::string* text = textIn(value)) return *text;
  throw fieldError(number, name, "a text", value);
}

std::string StoredFields::textOr(int number, std::string_view name, std::string_view fallback) const {
  // The fallback covers only a null or absent field. A value of another kind still goes through
  // text and throws, so damaged data is not hidden behind a default; the other "Or" getters and
  // the optional ones work the same way.
  return at(number).isNull() ? std::string(fallback) : text(number, name);
}

std::optional<std::string> StoredFields::optionalText(int number, std::string_view name) const {
  if (at(number).isNull()) return std::nullopt;
  return text(number, name);
}

std::int64_t StoredFields::integer(int number, std::string_view name) const {
  const Value& value = at(number);
  // The kind must match exactly: a stored real is not rounded to an integer, nor does real accept
  // a stored integer.
  if (const std::int64_t* integer = value.getIf<std::int64_t>()) return *integer;
  throw fieldError(number, name, "an integer", value);
}

std::int64_t StoredFields::integerOr(int number, std::string_view name, std::int64_t fallback) const {
  return at(number).isNull() ? fallback : integer(number, name);
}

std::optional<std::int64_t> StoredFields::optionalInteger(int number, std::string_view name) const {
  if (at(number).isNull()) return std::nullopt;
  return integer(number, name);
}

double StoredFields::real(int number, std::string_view name) const {
  const Value& value = at(number);
  if (const double* real = value.getIf<double>()) return *real;
  throw fieldError(number, name, "a real", value);
}

double StoredFields::realOr(int number, std::string_view name, double fallback) const {
  return at(number).isNull() ? fallback : real(number, name);
}

bool StoredFields::flag(int number, std::string_view name) const {
  const Value& value = at(number);
  if (const bool* flag = value.getIf<bool>()) return *flag;
  throw fieldError(number, name, "a flag", value);
}

bool StoredFields::flagOr(int number, std::string_view name, bool fallback) const {
  return at(number).isNull() ? fallback : flag(number, name);
}

DateTime StoredFields::dateTime(int number, std::string_view name) const {
  const Value& value = at(number);
  // A plain date-time (type 16) is a local date-time too.
  if (const store::DateTime* dateTime = value.getIf<store::DateTime>()) {
    return DateTime::fromMicrosecondsSinceEpoch(dateTime->microseconds, dateTime->isUtc);
  }
  if (const store::PlainDateTime* plain = value.getIf<store::PlainDateTime>()) {
    return DateTime::fromMicrosecondsSinceEpoch(plain->microseconds, false);
  }
  throw fieldError(number, name, "a date-time", value);
}

std::optional<DateTime> StoredFields::optionalDateTime(int number, std::string_view name) const {
  if (at(number).isNull()) return std::nullopt;
  return dateTime(number, name);
}

// Returns a reference into the value, not a copy, so the value must stay alive while records walks
// the list.
const store::ValueList& StoredFields::listOf(int number, std::string_view name, const Value& value) const {
  if (const store::ValueList* list = value.getIf<store::ValueList>()) return *list;
  throw fieldError(number, name, "a list", value);
}

std::vector<std::string> StoredFields::textList(int number, std::string_view name) const {
  const Value& value = at(number);
  // This is the kind storedFieldValue writes for a vector of texts, so it is tried first and
  // copied whole.
  if (const store::TextList* texts = value.getIf<store::TextList>()) return *texts;
  // A list of any values (type 10) holding only texts is a text list as well.
  if (const store::ValueList* list = value.getIf<store::ValueList>()) {
    std::vector<std::string> texts;
    texts.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string* text = textIn((*list)[i]);
      // One element of another kind fails the whole list instead of being skipped. An empty list
      // passes and gives an empty vector.
      if (!text) throw elementError(number, name, i, "a text", (*list)[i]);
      texts.push_back(*text);
    }
    return texts;
  }
  throw fieldError(number, name, "a text list", value);
}

std::vector<std::string> StoredFields::textListOrEmpty(int number, std::string_view name) const {
  return at(number).isNull() ? std::vector<std::string>{} : textList(number, name);
}

// Defined here rather than in the header because integerMap and textMapOrEmpty below are its
// users; a call from another source file would not link without an instantiation here.
template <class V>
InsertionOrderedMap<V> StoredFields::mapOf(int number, std::string_view name, const Value& value,
                                           std::string_view expected) const {
  const store::ValueMap* entries = value.getIf<store::ValueMap>();
  if (!entries) throw fieldError(number, name, "a map", value);
  InsertionOrderedMap<V> map;
  map.reserve(entries->size());
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& [key, entry] = (*entries)[i];
    const std::string* text = textIn(key);
    const V* mapped = entry.getIf<V>();
    // The key is tested before the value, so an entry wrong in both is reported for its key, as in
    // "must be keyed by a text, not an integer".
    if (!text) throw elementError(number, name, i, "keyed by a text", key);
    if (!mapped) throw elementError(number, name, i, std::string(expected), entry);
    // For a repeated key the later value wins: entries a=1, b=2, a=3 give a the value 3.
    map.insert_or_assign(*text, *mapped);
  }
  return map;
}

IntegerMap StoredFields::integerMap(int number, std::string_view name) const {
  // Null is not let through here: mapOf finds no map in it and throws, whereas textMapOrEmpty
  // returns an empty map before getting that far.
  return mapOf<std::int64_t>(number, name, at(number), "an integer");
}

TextMap StoredFields::textMapOrEmpty(int number, std::string_view name) const {
  const Value& value = at(number);
  if (value.isNull()) return {};
  return mapOf<std::string>(number, name, value, "a text");
}

}  // namespace velmora
