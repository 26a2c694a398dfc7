#include "formkit/run_time_error.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace quilox {

namespace {

QString describe(RunTimeError error)
{
    switch (error) {
    case RunTimeError::SubscriptOutOfRange:
        return QCoreApplication::translate("RunTimeError", "subscript out of range");
    }
    return QCoreApplication::translate("RunTimeError", "unknown error");
}

} // namespace

void raiseRunTimeError(RunTimeError error, const QString &detail)
{
    // The error's number and the control's name stay as they are in every language.
    const QString line =
        QCoreApplication::translate("RunTimeError", "quilox: run-time error %1: %2: %3")
            .arg(QString::number(static_cast<int>(error)), describe(error), detail);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // No unwinding and no exit handlers: the program's state is not to be
    // trusted any more, and Qt must not run its teardown on it.
    std::_Exit(RunTimeErrorExitStatus);
}

} // namespace quilox
