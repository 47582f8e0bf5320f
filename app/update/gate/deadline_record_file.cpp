/*
 * Keeps the deadline record as a small JSON file and turns every failure into a log line, so
 * callers need no error handling. Reading falls back to no record, and writing simply returns.
 */
#include "app/update/gate/deadline_record_file.h"

#include <filesystem>
#include <system_error>

#include "app/data/accounts/owner_only_file.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"

namespace velmora {

namespace {

std::string recordPath(const std::string& dataFolder) {
  return joinPath(dataFolder, kDeadlineRecordFileName);
}

}  // namespace

std::optional<DeadlineRecord> readDeadlineRecord(const std::string& dataFolder) {
  try {
    const std::string path = recordPath(dataFolder);
    std::error_code error;
    // The error code tells a missing file, the normal case without a deadline, from a folder that
    // could not be searched, which is logged.
    if (!std::filesystem::exists(path, error)) {
      if (error) throw std::system_error(error, "Could not look for " + path);
      return std::nullopt;
    }
    // Broken JSON throws here, as does a first-seen value that is not text; both end in the
    // handlers below.
    return deadlineRecordFromJson(nlohmann::ordered_json::parse(readWholeFile(path)));
  } catch (const std::exception& error) {
    logInfo(std::string("Fristdatei unlesbar: ") + error.what());
  } catch (...) {
    logInfo("Fristdatei unlesbar: unknown error");
  }
  return std::nullopt;
}

void writeDeadlineRecord(const std::string& dataFolder, const std::optional<DeadlineRecord>& record) {
  try {
    const std::string path = recordPath(dataFolder);
    if (!record) {
      std::error_code error;
      // Removing a file that is not there sets no error, so clearing an absent record stays
      // silent.
      std::filesystem::remove(path, error);
      if (error) throw std::system_error(error, "Could not delete " + path);
      return;
    }
    createFolders(dataFolder);
    writeOwnerOnlyFile(path, deadlineRecordToJson(*record).dump());
  } catch (const std::exception& error) {
    logInfo(std::string("Fristdatei nicht schreibbar: ") + error.what());
  } catch (...) {
    logInfo("Fristdatei nicht schreibbar: unknown error");
  }
}

}  // namespace velmora
