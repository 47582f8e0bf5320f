#pragma once

namespace velmora {

// Makes a crash leave its trace: on a fatal signal (a bad memory access, an abort, an illegal
// instruction, a floating-point trap) one ERROR record with the signal and the stack goes to
// the log file that openLogFile opened, then the process ends as the signal's default action
// would have ended it. Call after openLogFile; without a log it installs nothing. A second call
// follows a log that was opened anew.
//
// The handler runs on a stack of its own, so a stack overflow is recorded too, and uses only
// calls that are safe in a signal handler: the log is opened beforehand, the record is put
// together in a fixed buffer and the frames are written by address and module offset.
void installFatalSignalLog();

}  // namespace velmora
