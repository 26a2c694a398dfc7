#include "app/runtime.h"

#include "screen_definitions.h"

#include "app/form.h"
#include "app/form_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace quilox {

std::vector<CursorArt> defaultHandCursorArt()
{
    return {{QString::fromLatin1(defs::HandCursorResource),
             QString::fromLatin1(defs::HandCursorMaskResource), 1},
            {QString::fromLatin1(defs::HandCursor2xResource),
             QString::fromLatin1(defs::HandCursorMask2xResource), 2}};
}

namespace {

// Window managers draw the caption in a title font of their own, often bold
// and larger than the program's: allow for 11 pt bold, the largest of the
// common desktops' defaults. Beside it a title bar holds the window icon and
// up to three buttons (minimize, maximize, close), each at most 32 px with
// its spacing, and the frame edges with the label's padding, 16 px a side.
constexpr qreal TitleFontMinPt = 11;
constexpr int TitleBarButtonSlots = 4;
constexpr int TitleBarButtonPx = 32;
constexpr int TitleBarPaddingPx = 2 * 16;

int titleBarWidthPx(const QString &caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < TitleFontMinPt)
        font.setPointSizeF(TitleFontMinPt);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleBarButtonSlots * TitleBarButtonPx +
           TitleBarPaddingPx;
}

// QMessageBox sizes itself to its layout whenever it is shown, so the width
// the caption needs goes into the layout as a row of its own.
void makeRoomForCaption(QMessageBox &box, const QString &caption)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = titleBarWidthPx(caption) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Every window's icon: the 32 × 32 16-colour icon, and the full-colour icon at
// the smaller desktop sizes and at those of a scaled screen. The largest sizes
// serve the icon theme only: each size here travels to the window manager with
// every window.
constexpr int LargestWindowIconPx = 64;

QIcon loadWindowIcon()
{
    QIcon icon(QString::fromLatin1(defs::IconResource));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1;
    for (const int size : defs::IconPngSizesPx)
        if (size != defs::IconSizePx.width() && size <= LargestWindowIconPx * scale)
            icon.addFile(defs::iconPngResource(size), QSize(size, size));
    return icon;
}

} // namespace

// The message box, placed with its frame centred over its owner's frame.
// Qt's own placement centres the client areas and then lifts the box by a
// frame height, and it runs before the box sizes itself to its text.
class QuestionBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Back in front of the windows it blocks, and active.
    void comeBack()
    {
        if (!isVisible())
            return;
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    }

protected:
    // A window manager that minimizes the box by itself (metacity does)
    // leaves a window that ignores every click, since Qt gives a blocked
    // window no mouse input at all: the box comes straight back. Minimized
    // together with its owner (openbox does that) it stays down.
    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        const QWidget *owner = parentWidget();
        if (event->type() == QEvent::WindowStateChange && isMinimized() && owner &&
            owner->isVisible() && !owner->isMinimized())
            QTimer::singleShot(0, this, &QuestionBox::comeBack);
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // takes its final size
        const QWidget *owner = parentWidget();
        if (!owner || !owner->isVisible())
            return;
        // Not framed yet: the window manager gives it a frame like its
        // owner's. Placed by its client area, which is what Qt knows now.
        const QRect ownerFrame = owner->frameGeometry();
        const QPoint inset = owner->geometry().topLeft() - ownerFrame.topLeft();
        const QSize frame = size() + ownerFrame.size() - owner->size();
        const QPoint frameTopLeft(ownerFrame.x() + (ownerFrame.width() - frame.width()) / 2,
                                  ownerFrame.y() + (ownerFrame.height() - frame.height()) / 2);
        setGeometry(QRect(frameTopLeft + inset, size()));
    }
};

Runtime::Runtime(const std::vector<CursorArt> &handArt)
    : handCursor_(handArt), windowIcon_(loadWindowIcon())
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
    // Questions still open somewhere up the stack go first, while their
    // windows still show.
    for (QuestionBox *question : questions_)
        question->reject();
    for (Form *form : forms_)
        form->tearDown();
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

std::int16_t Runtime::msgBox(Form &owner, const QString &prompt, std::int16_t style,
                             const QString &title)
{
    if (ended_)
        return msgbox::No;
    const bool yesNo = (style & msgbox::ButtonMask) == msgbox::YesNo;
    // Owned by the asking window: transient for it and centred over it.
    QuestionBox box((style & msgbox::IconMask) == msgbox::Question ? QMessageBox::Question
                                                                   : QMessageBox::NoIcon,
                    title, prompt, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    &owner.window());
    box.setWindowIcon(windowIcon_);
    makeRoomForCaption(box, title);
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
    questions_.push_back(&box);
    box.exec();
    questions_.pop_back();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    if (!yesNo)
        return msgbox::Ok;
    return box.clickedButton() == box.button(QMessageBox::Yes) && !ended_ ? msgbox::Yes
                                                                          : msgbox::No;
}

void Runtime::blockedWindowActivated()
{
    if (!questions_.empty())
        questions_.back()->comeBack();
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
