// Starts a real program and, from inside its event loop as a handler would,
// indexes one of its control arrays: tests/test_layer checks how a bad index
// ends the program. Arguments: the array ("Picture1" to "Picture3" of Form2,
// or "menu Picture1") and the index. It speaks the language its environment
// chooses, as the program does.

#include "app/program.h"
#include "app/translation.h"

#include <QApplication>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int UsageError = 2;

// The offscreen platform's notes are no concern of the probe's reader.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    quilox::Translation words(quilox::systemLanguage());
    words.install();
    if (argc != 3)
        return UsageError;
    const QString array = QString::fromLocal8Bit(argv[1]);
    const auto index = static_cast<std::int16_t>(std::atoi(argv[2]));
    quilox::Program p;
    p.Form1.Show();
    QTimer::singleShot(0, &app, [&] {
        if (array == QLatin1String("menu Picture1"))
            (void)p.Form1.Picture1[index].visible();
        else if (array == QLatin1String("Picture1"))
            (void)p.Form2.Picture1[index].visible();
        else if (array == QLatin1String("Picture2"))
            (void)p.Form2.Picture2[index].visible();
        else if (array == QLatin1String("Picture3"))
            (void)p.Form2.Picture3[index].visible();
        else
            return QCoreApplication::exit(UsageError);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
