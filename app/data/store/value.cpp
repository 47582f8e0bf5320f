/*
 * Gives a typed value its behaviour beyond storage: which type byte and C++ type it presents, how
 * a big integer is normalised, and how a value becomes diagnostics text. The value functions
 * dispatch on the alternative held by the one variant, so the order of that variant and the table
 * in type() have to change together. The text side recurses through lists and maps and leaves
 * reals and date-times to small helpers.
 */
#include "app/data/store/value.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/data/store/cask_error.h"
#include "app/data/store/cask_list.h"

namespace velmora::store {

// Strips the sign, checks the digits and rebuilds the text, so equal numbers have equal digits_
// and the defaulted == compares by value. "-007" becomes "-7", "+5" becomes "5" and "-0" becomes
// "0"; an empty text or a lone sign throws.
BigInt::BigInt(std::string_view decimal) {
  std::string_view rest = decimal;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) throw FormatError("Not a decimal integer: \"" + std::string(decimal) + "\"");
  for (char c : rest) {
    if (c < '0' || c > '9') throw FormatError("Not a decimal integer: \"" + std::string(decimal) + "\"");
  }
  while (rest.size() > 1 && rest.front() == '0') rest.remove_prefix(1);
  digits_ = (negative && rest != "0" ? "-" : "") + std::string(rest);
}

ValueType Value::type() const {
  // Follows the order of Storage's alternatives, not the numeric type bytes: a DateTime sits at
  // index 13 and yields 18. The static_assert checks only the length, so a swapped pair would
  // still compile and give wrong type bytes.
  static constexpr ValueType kByIndex[] = {
      ValueType::null,        ValueType::integer,  ValueType::real,     ValueType::boolean,
      ValueType::text,        ValueType::byteList, ValueType::integerList, ValueType::realList,
      ValueType::boolList,    ValueType::textList, ValueType::list,     ValueType::map,
      ValueType::caskList,    ValueType::dateTime, ValueType::plainDateTime, ValueType::bigInteger,
      ValueType::record};
  static_assert(std::size(kByIndex) == std::variant_size_v<Storage>);
  return kByIndex[storage_.index()];
}

std::type_index Value::dynamicType() const {
  return std::visit(
      [](const auto& alternative) -> std::type_index {
        using T = std::decay_t<decltype(alternative)>;
        if constexpr (std::is_same_v<T, RecordPtr>) {
          // typeid on the dereferenced pointer gives the record's most derived class; a null
          // record pointer falls through to the type of RecordPtr itself.
          if (alternative) return typeid(*alternative);
        }
        return typeid(T);
      },
      storage_);
}

namespace {

std::string realText(double real) {
  char buffer[32];
  // to_chars writes the shortest digits that read back as the same double, without a terminator,
  // so the string ends at result.ptr. The 'n' searched for below matches "nan" and "inf", which
  // get no ".0".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // 5 reads as "5.0"
  return text;
}

std::string dateTimeText(const DateTime& dateTime) {
  const std::int64_t us = dateTime.microseconds;
  // Rounds down so that micros stays within 0..999999 before 1970 too: -1 gives second -1 and
  // micros 999999, where plain division would give second 0 and micros -1.
  const std::int64_t seconds = us >= 0 ? us / 1'000'000 : -((-us + 999'999) / 1'000'000);
  const std::int64_t micros = us - seconds * 1'000'000;
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (dateTime.isUtc) {
    gmtime_r(&t, &parts);
  } else {
    localtime_r(&t, &parts);
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%06lld%s", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<long long>(micros), dateTime.isUtc ? "Z" : "");
  return buffer;
}

template <class List, class Each>
std::string listText(const List& list, Each each) {
  std::string text = "[";
  bool first = true;
  for (const auto& element : list) {
    if (!first) text += ", ";
    first = false;
    text += each(element);
  }
  return text + "]";
}

}  // namespace

// Texts are not quoted, so a list holding "a, b" prints the same as a list of "a" and "b": the
// result cannot be parsed back.
std::string toString(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return "null";
        else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<T, double>) return realText(v);
        else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, Bytes> || std::is_same_v<T, IntegerList>)
          return listText(v, [](auto n) { return std::to_string(n); });
        else if constexpr (std::is_same_v<T, RealList>) return listText(v, realText);
        else if constexpr (std::is_same_v<T, BoolList>)
          return listText(v, [](bool b) { return std::string(b ? "true" : "false"); });
        else if constexpr (std::is_same_v<T, TextList>)
          return listText(v, [](const std::string& s) { return s; });
        else if constexpr (std::is_same_v<T, ValueList>)
          return listText(v, [](const Value& e) { return toString(e); });
        else if constexpr (std::is_same_v<T, ValueMap>) {
          std::string text = "{";
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) text += ", ";
            text += toString(v[i].first) + ": " + toString(v[i].second);
          }
          return text + "}";
        } else if constexpr (std::is_same_v<T, CaskListPtr>) {
          if (!v) return "null";
          return "CaskList(" + v->boxName() + ", " + std::to_string(v->keys().size()) + " keys)";
        } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, PlainDateTime>)
          return dateTimeText(v);
        else if constexpr (std::is_same_v<T, BigInt>) return v.toString();
        else return v ? "Instance of '" + typeName(typeid(*v)) + "'" : "null";
      },
      value.storage());
}

}  // namespace velmora::store
