#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <utility>

namespace velmora::testing {

namespace detail {

template <class T>
QCoro::Task<> awaitInto(QCoro::Task<T>& task, std::optional<T>& result, std::exception_ptr& error,
                        bool& done, QEventLoop& loop) {
  try {
    result = co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

}  // namespace detail

// Runs the event loop until the task ends and gives its result, or throws what it threw.
// QCoro::waitFor never returns from a task that throws, so tests of failures use this.
template <class T>
T waitForTask(QCoro::Task<T> task) {
  QEventLoop loop;
  std::optional<T> result;
  std::exception_ptr error;
  bool done = false;
  QCoro::Task<> waiting = detail::awaitInto(task, result, error, done, loop);
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

}  // namespace velmora::testing
