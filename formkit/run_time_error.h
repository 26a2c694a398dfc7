#pragma once

// A fault inside the program (a bad control index, and the like) is a
// run-time error: nothing handles it, and the program ends with one line
// that names it. Exceptions are not an option: Qt does not let them pass
// through its event dispatch.

#include <QString>

#include <cstdint>

namespace quilox {

enum class RunTimeError : std::int16_t { SubscriptOutOfRange = 9 };

inline constexpr int RunTimeErrorExitStatus = 1;

// Writes "quilox: run-time error <n>: <what>: <detail>" to standard error
// and ends the process with RunTimeErrorExitStatus.
[[noreturn]] void raiseRunTimeError(RunTimeError error, const QString &detail);

} // namespace quilox
