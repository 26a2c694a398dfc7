#include "app/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *ApplicationName = "quilox";
constexpr const char *ApplicationVersion = "1.00";
constexpr const char *OrganizationName = "Quilox";
constexpr const char *OrganizationDomain = "quilox.github.io";
// The id of the desktop entry, the AppStream component and the icon.
constexpr const char *DesktopFileName = "io.github.quilox.quilox";

constexpr const char *HowToFix = "run it in a desktop session, or set DISPLAY (X11) or "
                                 "WAYLAND_DISPLAY (Wayland) to a running display server, "
                                 "for example with xvfb-run";

bool hasEnv(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

[[noreturn]] void failNoDisplay(const QByteArray &why)
{
    std::fprintf(stderr, "%s: cannot open a window: %s; %s.\n", ApplicationName, why.constData(),
                 HowToFix);
    std::fflush(stderr);
    // Not abort(): a missing display is the user's setup, not a crash.
    std::_Exit(EXIT_FAILURE);
}

QByteArray unreachableDisplay()
{
    if (hasEnv("QT_QPA_PLATFORM"))
        return "the platform \"" + qgetenv("QT_QPA_PLATFORM") + "\" cannot be started";
    QByteArray displays;
    for (const char *name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (hasEnv(name))
            displays += (displays.isEmpty() ? "" : " or ") + QByteArray(name) + '=' + qgetenv(name);
    return "no display server answers at " + displays;
}

// While QApplication connects to the display. Qt reports an unreachable
// display with warnings from its platform plugins followed by a fatal message
// that aborts; the user gets one line instead, and the process a plain
// failure status. What Qt says while connecting is dropped for that reason.
void startUpMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        failNoDisplay(unreachableDisplay());
}

} // namespace

int main(int argc, char *argv[])
{
    if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("QT_QPA_PLATFORM"))
        failNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");

    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(OrganizationDomain));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));

    const QtMessageHandler previousHandler = qInstallMessageHandler(startUpMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);

    quilox::Program program;
    return program.run();
}
