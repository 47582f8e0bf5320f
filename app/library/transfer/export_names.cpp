/*
 * Makes names fit for files and zip entries. Text is trimmed and lowered through QString, so
 * letters and spaces outside ASCII are handled too.
 */
#include "app/library/transfer/export_names.h"

#include <QString>

namespace velmora {
namespace {

bool isSeparatorLike(char c) {
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

std::string trimmed(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
}

std::string loweredFileName(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

std::string sanitizeFileName(std::string_view name) {
  std::string result;
  bool inRun = false;
  // Going byte by byte is sound in UTF-8, as no byte of a longer character equals one of the ASCII
  // separators. " a:/b " becomes "a_b".
  for (char c : trimmed(name)) {
    if (isSeparatorLike(c)) {
      if (!inRun) result += '_';
      inRun = true;
    } else {
      result += c;
      inRun = false;
    }
  }
  // Reached for blank names only, as separators leave at least one "_".
  if (result.empty()) return "brainstorm";
  if (result.front() == '.') result.front() = '_';
  return result;
}

std::string ensureExportExtension(std::string_view path) {
  std::string result(path);
  if (loweredFileName(result).ends_with(".velmora")) return result;
  return result + ".velmora";
}

std::string UniqueEntryNames::take(const std::string& directory, const std::string& sanitizedName,
                                   std::string_view ending) {
  auto& used = used_[directory];
  std::string candidate = sanitizedName + std::string(ending);
  // With "Plan.json" taken, "plan" is tried as "plan (2).json", then "plan (3).json". Only the
  // lowered form is recorded; the caller gets its own spelling.
  for (int counter = 2; used.contains(loweredFileName(candidate)); ++counter) {
    candidate = sanitizedName + " (" + std::to_string(counter) + ")" + std::string(ending);
  }
  used.insert(loweredFileName(candidate));
  return candidate;
}

}  // namespace velmora
