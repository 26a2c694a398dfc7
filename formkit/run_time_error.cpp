#include "formkit/run_time_error.h"

#include <cstdio>
#include <cstdlib>

namespace quilox {

namespace {

const char *describe(RunTimeError error)
{
    switch (error) {
    case RunTimeError::SubscriptOutOfRange:
        return "subscript out of range";
    }
    return "unknown error";
}

} // namespace

void raiseRunTimeError(RunTimeError error, const QString &detail)
{
    std::fprintf(stderr, "quilox: run-time error %d: %s: %s\n", static_cast<int>(error),
                 describe(error), detail.toUtf8().constData());
    std::fflush(stderr);
    // No unwinding and no exit handlers: the program's state is not to be
    // trusted any more, and Qt must not run its teardown on it.
    std::_Exit(RunTimeErrorExitStatus);
}

} // namespace quilox
