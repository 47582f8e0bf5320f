// Helpers for tests that need the thread's message loop to run.
#pragma once

#include <windows.h>

#include <optional>

namespace velmora::runner::testing {

// Dispatches the thread's messages until the condition holds or the time is up; whether it
// holds. A quit message is taken out of the queue and its code kept in quitCode.
template <class Condition>
bool pumpMessagesUntil(Condition condition, std::optional<WPARAM>* quitCode = nullptr,
                       ULONGLONG timeoutMilliseconds = 5000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        if (quitCode != nullptr) *quitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Runs what is queued now; the quit code when a quit message was among it.
inline std::optional<WPARAM> drainMessages() {
  std::optional<WPARAM> quitCode;
  pumpMessagesUntil([] { return true; }, &quitCode);
  return quitCode;
}

}  // namespace velmora::runner::testing
