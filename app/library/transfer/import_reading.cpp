#include "app/library/transfer/import_reading.h"

#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "app/library/transfer/import_reader.h"

namespace velmora {
namespace {

bool running = false;  // touched on the UI thread only

}  // namespace

bool readImportFilesInBackground(std::vector<std::string> paths,
                                 std::function<void(std::shared_ptr<ImportReadOutcome>)> done) {
  if (running) return false;
  running = true;
  // The outcome travels as a pointer: a batch can hold hundreds of MiB of images.
  QtConcurrent::run([paths = std::move(paths)] {
    auto outcome = std::make_shared<ImportReadOutcome>();
    try {
      outcome->batch = readImportFiles(paths, &outcome->unreadable);
    } catch (const std::exception& error) {
      // Out of memory and the like: nothing of this import is stored, and the reason is shown.
      outcome->batch = {};
      outcome->unreadable.push_back(std::string("the files could not be read: ") + error.what());
    }
    return outcome;
  }).then(QCoreApplication::instance(), [done = std::move(done)](std::shared_ptr<ImportReadOutcome> outcome) {
    // Cleared first: a failure in `done` must not refuse every later import.
    running = false;
    done(std::move(outcome));
  });
  return true;
}

bool importReadingRuns() { return running; }

}  // namespace velmora
