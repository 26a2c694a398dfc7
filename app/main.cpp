#include "app/program.h"
#include "app/translation.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *ApplicationName = "quilox";
constexpr const char *ApplicationVersion = "1.00";
constexpr const char *OrganizationName = "Quilox";
constexpr const char *OrganizationDomain = "quilox.github.io";
// The id of the desktop entry, the AppStream component and the icon.
constexpr const char *DesktopFileName = "io.github.quilox.quilox";

// Translation context of every word on the command line and of the lines
// written before the application is up.
constexpr const char *Words = "CommandLine";

// Our words in the user's language, chosen from the desktop's settings once,
// as main starts; the message handler below needs them without an argument.
quilox::Translation &words()
{
    static quilox::Translation translation(quilox::systemLanguage());
    return translation;
}

QString say(const char *sourceText)
{
    return words().translate(Words, sourceText);
}

constexpr const char *CannotOpenWindow =
    QT_TRANSLATE_NOOP("CommandLine", "%1: cannot open a window: %2; run it in a desktop session, "
                                     "or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a "
                                     "running display server, for example with xvfb-run.");

bool hasEnv(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

[[noreturn]] void failNoDisplay(const QString &why)
{
    const QString line = say(CannotOpenWindow).arg(QString::fromLatin1(ApplicationName), why);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // Not abort(): a missing display is the user's setup, not a crash.
    std::_Exit(EXIT_FAILURE);
}

QString unreachableDisplay()
{
    if (hasEnv("QT_QPA_PLATFORM"))
        return say(QT_TRANSLATE_NOOP("CommandLine", "the platform \"%1\" cannot be started"))
            .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
    QStringList displays;
    for (const char *name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (hasEnv(name))
            displays << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    return say(QT_TRANSLATE_NOOP("CommandLine", "no display server answers at %1"))
        .arg(displays.join(say(QT_TRANSLATE_NOOP("CommandLine", " or "))));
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

// Exit status of a command line the program cannot make sense of.
constexpr int UsageErrorStatus = 2;

struct OwnOption {
    QStringList names;
    const char *help;
};

const std::array<OwnOption, 3> &ownOptions()
{
    static const std::array<OwnOption, 3> options{{
        {{QStringLiteral("f"), QStringLiteral("fullscreen")},
         QT_TRANSLATE_NOOP("CommandLine",
                           "start full screen (F11 or Escape goes back to a window)")},
        {{QStringLiteral("h"), QStringLiteral("help")},
         QT_TRANSLATE_NOOP("CommandLine", "show this help and exit")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QT_TRANSLATE_NOOP("CommandLine", "show the version and exit")},
    }};
    return options;
}

// Qt's own options, which QApplication takes out of the arguments later; the
// parser must know them so as not to call them unknown.
constexpr std::array QtValueOptions{"platform",
                                    "platformpluginpath",
                                    "platformtheme",
                                    "plugin",
                                    "qwindowgeometry",
                                    "geometry",
                                    "qwindowicon",
                                    "icon",
                                    "qwindowtitle",
                                    "title",
                                    "session",
                                    "display",
                                    "name",
                                    "visual",
                                    "style",
                                    "stylesheet",
                                    "qmljsdebugger"};
constexpr std::array QtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "testability"};

QString usage()
{
    QString text =
        say(QT_TRANSLATE_NOOP("CommandLine",
                              "Usage: %1 [options]\n"
                              "Shows the picture feature about the fantasy RPG QUILOX1.\n"
                              "\n"
                              "Options:\n"))
            .arg(QString::fromLatin1(ApplicationName));
    for (const OwnOption &option : ownOptions())
        text += QStringLiteral("  -%1, --%2  %3\n")
                    .arg(option.names[0], option.names[1].leftJustified(10), say(option.help));
    text += say(QT_TRANSLATE_NOOP("CommandLine",
                                  "Qt's standard options, such as -platform NAME, are accepted "
                                  "too.\n"));
    return text;
}

// The parser's complaint in our words (Qt's own would need Qt's translation
// files at run time): an unknown option, a value for an option that takes
// none, or an option that needs a value given without one.
QString mistake(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.unknownOptionNames().isEmpty())
        return say(QT_TRANSLATE_NOOP("CommandLine", "Unknown option '%1'."))
            .arg(parser.unknownOptionNames().first());
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith(u'-') && equals > 0)
            return say(QT_TRANSLATE_NOOP("CommandLine", "Unexpected value after '%1'."))
                .arg(argument.left(equals));
    }
    return say(QT_TRANSLATE_NOOP("CommandLine", "Missing value after '%1'.")).arg(arguments.last());
}

[[noreturn]] void exitWith(std::FILE *stream, const QString &text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    std::exit(status);
}

// What the command line asks for. Help, the version and a mistake end the
// program here, before any display is needed.
bool startsFullScreen(int argc, char *argv[])
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform); ours have both forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OwnOption &option : ownOptions())
        parser.addOption(QCommandLineOption(option.names));
    for (const char *name : QtValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : QtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QString::fromLatin1(ApplicationName);
    if (!parser.parse(arguments))
        exitWith(stderr,
                 program + QStringLiteral(": ") + mistake(parser, arguments) +
                     QStringLiteral("\n") + usage(),
                 UsageErrorStatus);
    if (!parser.positionalArguments().isEmpty())
        exitWith(stderr,
                 program + QStringLiteral(": ") +
                     say(QT_TRANSLATE_NOOP("CommandLine", "unexpected argument '%1'."))
                         .arg(parser.positionalArguments().first()) +
                     QStringLiteral("\n") + usage(),
                 UsageErrorStatus);
    if (parser.isSet(QStringLiteral("help")))
        exitWith(stdout, usage(), EXIT_SUCCESS);
    if (parser.isSet(QStringLiteral("version")))
        exitWith(stdout, program + u' ' + QString::fromLatin1(ApplicationVersion) + u'\n',
                 EXIT_SUCCESS);
    return parser.isSet(QStringLiteral("fullscreen"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The language is chosen first, before any word is said.
    quilox::Translation &programWords = words();
    const bool fullScreen = argc > 1 && startsFullScreen(argc, argv);

    if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("QT_QPA_PLATFORM"))
        failNoDisplay(say(QT_TRANSLATE_NOOP(
            "CommandLine", "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)")));

    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(OrganizationDomain));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));

    const QtMessageHandler previousHandler = qInstallMessageHandler(startUpMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    // Before any window: every word from here on is in the user's language.
    programWords.install();

    quilox::Program program;
    // As F11 on the splash would: every window opens full screen from the first.
    program.runtime.presentation().setFullScreen(fullScreen);
    return program.run();
}
