#include "app/runtime.h"

#include "screen_definitions.h"

#include "app/form.h"

#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace quilox {

namespace {

// The hotspot is written into the XBM picture itself.
QPoint xbmHotspot(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("embedded picture %s cannot be read", resource);
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpression x(QStringLiteral("_x_hot\\s+(\\d+)"));
    const QRegularExpression y(QStringLiteral("_y_hot\\s+(\\d+)"));
    const auto mx = x.match(text);
    const auto my = y.match(text);
    if (!mx.hasMatch() || !my.hasMatch())
        qFatal("embedded cursor %s has no hotspot", resource);
    return {mx.captured(1).toInt(), my.captured(1).toInt()};
}

QCursor loadHandCursor()
{
    const QBitmap bitmap(QString::fromLatin1(defs::HandCursorResource));
    const QBitmap mask(QString::fromLatin1(defs::HandCursorMaskResource));
    if (bitmap.isNull() || mask.isNull())
        qFatal("embedded cursor cannot be decoded");
    const QPoint hot = xbmHotspot(defs::HandCursorResource);
    return QCursor(bitmap, mask, hot.x(), hot.y());
}

} // namespace

Runtime::Runtime()
    : handCursor_(loadHandCursor()), windowIcon_(QString::fromLatin1(defs::IconResource))
{
    // Windows are hidden, never closed, and the program decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

Runtime::~Runtime()
{
    setScreenMousePointer(MousePointer::Default);
}

int Runtime::run(const std::function<void()> &main)
{
    mainRunning_ = true;
    main();
    mainRunning_ = false;
    runLoopUntil([this] { return !anyFormLoaded(); });
    finished_ = true;
    setScreenMousePointer(MousePointer::Default);
    return exitStatus_;
}

void Runtime::end()
{
    if (ended_)
        return;
    ended_ = true;
    for (Form *form : forms_)
        form->tearDown();
    // A question still open somewhere up the stack goes too.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialog->reject();
    setScreenMousePointer(MousePointer::Default);
    wakeLoops();
}

bool Runtime::doEvents()
{
    if (ended_)
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (yieldObserver_ && !ended_) {
        // The observer may replace itself while it runs.
        const auto observer = yieldObserver_;
        observer();
    }
    return !ended_;
}

std::int16_t Runtime::msgBox(const QString &prompt, std::int16_t style, const QString &title)
{
    if (ended_)
        return msgbox::No;
    const bool yesNo = (style & msgbox::ButtonMask) == msgbox::YesNo;
    QMessageBox box((style & msgbox::IconMask) == msgbox::Question ? QMessageBox::Question
                                                                   : QMessageBox::NoIcon,
                    title, prompt, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setWindowIcon(windowIcon_);
    box.setWindowModality(Qt::ApplicationModal);
    if (yesNo) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
        const auto preselected =
            (style & msgbox::DefaultButton2) ? QMessageBox::No : QMessageBox::Yes;
        box.setDefaultButton(preselected);
        box.setEscapeButton(QMessageBox::No);
    }
    // The hourglass must not cover the question.
    const bool busy = overrideCursorSet_;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    if (!yesNo)
        return msgbox::Ok;
    return box.clickedButton() == box.button(QMessageBox::Yes) && !ended_ ? msgbox::Yes
                                                                          : msgbox::No;
}

void Runtime::setScreenMousePointer(MousePointer pointer)
{
    screenPointer_ = pointer;
    if (pointerObserver_)
        pointerObserver_(pointer);
    const bool wantBusy = pointer == MousePointer::Hourglass;
    // Qt's override cursor is a stack; ours is a state.
    if (wantBusy && !overrideCursorSet_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!wantBusy && overrideCursorSet_)
        QGuiApplication::restoreOverrideCursor();
    overrideCursorSet_ = wantBusy;
}

QSize Runtime::screenSizePx() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void Runtime::runLoopUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    loops_.push_back(&loop);
    while (!ended_ && !done())
        loop.exec();
    loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
}

void Runtime::wakeLoops()
{
    for (QEventLoop *loop : loops_)
        loop->exit(0);
}

void Runtime::registerForm(Form *form)
{
    forms_.push_back(form);
}

void Runtime::unregisterForm(Form *form)
{
    std::erase(forms_, form);
}

void Runtime::formUnloaded()
{
    if (!mainRunning_ && !anyFormLoaded())
        finished_ = true;
    wakeLoops();
}

bool Runtime::anyFormLoaded() const
{
    return std::any_of(forms_.begin(), forms_.end(), [](const Form *f) { return f->isLoaded(); });
}

} // namespace quilox
