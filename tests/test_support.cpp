// The only file that reaches into Qt Test's private state: which mouse
// buttons QTest thinks are held (QTestPrivate::qtestMouseButtons) and the
// flag that makes a hand-made event spontaneous (QSpontaneKeyEvent). A move
// with no button held and a release that never came have no public QTest
// call; should a Qt upgrade move these, this file alone changes.

#include "test_support.h"

#include "app/translation.h"
#include "formkit/form_window.h"
#include "formkit/surface.h"
#include "artwork/drawing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace quilox::test {

namespace {
constexpr int PollIntervalMs = 5;
}

QuestionAnswerer::QuestionAnswerer(QMessageBox::StandardButton answer) : answer_(answer)
{
    qApp->installEventFilter(this);
}

QuestionAnswerer::~QuestionAnswerer()
{
    qApp->removeEventFilter(this);
}

bool QuestionAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QMessageBox *>(watched);
    // Answered from the box's own loop, once it is up and modal.
    if (box && event->type() == QEvent::Show)
        QTimer::singleShot(0, box, [this, box] { answer(box); });
    return false;
}

void QuestionAnswerer::answer(QMessageBox *box)
{
    if ((answered_ > 0 && !repeat_) || QApplication::activeModalWidget() != box)
        return;
    QAbstractButton *button = box->button(answer_);
    if (!button)
        return;
    seen_.title = box->windowTitle();
    seen_.text = box->text();
    seen_.yesText =
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
    seen_.noText = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
    seen_.questionIcon = box->icon() == QMessageBox::Question;
    seen_.noPreselected =
        static_cast<QAbstractButton *>(box->defaultButton()) == box->button(QMessageBox::No);
    seen_.noOnEscape = box->escapeButton() == box->button(QMessageBox::No);
    seen_.applicationModal = box->windowModality() == Qt::ApplicationModal;
    seen_.parent = box->parentWidget();
    seen_.width = box->width();
    seen_.geometry = box->geometry();
    ++answered_;
    QTest::mouseClick(button, Qt::LeftButton);
}

void whenTrue(QObject *context, std::function<bool()> condition, std::function<void()> action)
{
    auto *timer = new QTimer(context);
    timer->setInterval(PollIntervalMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, condition = std::move(condition), action = std::move(action)] {
                         if (!condition())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         action();
                     });
    timer->start();
}

Run runToEnd(Runtime &runtime, const std::function<void()> &main,
             const std::function<QString()> &where)
{
    Run run;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [&] {
        run.failure =
            QStringLiteral("not ended after %1 s, at: %2").arg(RunDeadlineMs / 1000).arg(where());
        runtime.end();
    });
    deadline.start(RunDeadlineMs);
    run.status = runtime.run(main);
    run.ended = run.failure.isEmpty();
    return run;
}

Run runToEnd(Program &p)
{
    return runToEnd(
        p.runtime, [&p] { p.Main(); },
        [&p] {
            QStringList at;
            if (p.Form0.isLoaded())
                at << QStringLiteral("splash");
            if (const QString shown = where(p); !shown.isEmpty())
                at << shown;
            if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                at << QStringLiteral("a question open");
            return at.isEmpty() ? QStringLiteral("no window shown") : at.join(QStringLiteral(", "));
        });
}

void press(Form &form, QPoint pos, Qt::MouseButton button)
{
    QTest::mousePress(&form.window(), button, Qt::NoModifier, pos);
}

void moveTo(Form &form, QPoint pos)
{
    // QTest turns a move with no button held into a move of the platform
    // cursor, which the offscreen platform may hand to another window; send
    // it to this window as it does with a button held.
    if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
        QTest::mouseMove(&form.window(), pos);
        return;
    }
    QWidget *window = &form.window();
    QMouseEvent move(QEvent::MouseMove, pos, window->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::sendEvent(window, &move);
}

void moveAfterLostRelease(Form &form, QPoint pos)
{
    forgetHeldButtons();
    moveTo(form, pos);
}

void forgetHeldButtons()
{
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
}

QImage drawnPicture(const char *resource, qreal ratio)
{
    QImage picture = artwork::drawPicture(resource, ratio);
    picture.setDevicePixelRatio(1);
    return picture;
}

QImage drawnAtDeviceSize(const char *background, const std::vector<const ControlArray *> &buttons,
                         qreal ratio)
{
    QImage picture = drawnPicture(background, ratio);
    QPainter painter(&picture);
    for (const ControlArray *array : buttons)
        for (const PictureControl &button : *array)
            if (button.visible() && button.definition().picture) {
                QImage face = artwork::drawRaisedButton(button.definition().picture,
                                                        button.geometry(), ratio);
                face.setDevicePixelRatio(1);
                painter.drawImage(toDevicePixels(button.geometry(), ratio).topLeft(), face);
            }
    painter.end();
    return picture.copy(QRect(QPoint(0, 0), toDevicePixels(defs::ClientSizePx, ratio)));
}

QImage onScreen(Form &form)
{
    QWidget &window = form.window();
    if (window.devicePixelRatio() == 1)
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    // Scaled, the offscreen platform's grabWindow copies only a logical-sized
    // corner of the window; its backing store image is what it would copy from.
    QBackingStore *store = window.backingStore();
    const auto *image = store ? dynamic_cast<const QImage *>(store->paintDevice()) : nullptr;
    if (!image)
        return QImage();
    QImage shown = image->convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1); // device pixels, as the tests' expected pictures are
    return shown;
}

void release(Form &form, QPoint pos, Qt::MouseButton button)
{
    QTest::mouseRelease(&form.window(), button, Qt::NoModifier, pos);
}

void click(Form &form, QPoint pos, Qt::MouseButton button)
{
    press(form, pos, button);
    release(form, pos, button);
}

void doubleClick(Form &form, QPoint pos)
{
    doubleClick(form, pos, pos);
}

void doubleClick(Form &form, QPoint pos, QPoint releaseAt)
{
    QWidget *window = &form.window();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    if (releaseAt != pos)
        send(QEvent::MouseMove, releaseAt, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, releaseAt, Qt::LeftButton, Qt::NoButton);
}

void closeBox(Form &form)
{
    // What the window manager's close request becomes inside Qt.
    form.window().close();
}

QPoint on(defs::MenuButton button)
{
    return defs::menuButton(button).rect().center();
}

QPoint on(defs::ViewerButton button)
{
    return defs::viewerButton(button).rect().center();
}

PageViewer &openSection(Program &p, defs::Section section)
{
    p.Form1.Show();
    click(p.Form1, on(defs::sectionDef(section).entry));
    return p.viewer(section);
}

Form &showScreen(Program &p, int page)
{
    p.Form1.Show();
    if (page == 0)
        return p.Form1;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, page);
    return viewer;
}

void goToPage(PageViewer &viewer, int n)
{
    while (viewer.currentPage() < n)
        click(viewer, on(defs::ViewerButton::Next));
}

QString where(Program &p)
{
    if (p.runtime.ended())
        return QStringLiteral("ended");
    QStringList shown;
    if (p.Form1.isVisible())
        shown << QStringLiteral("menu");
    if (p.Form2.isVisible())
        shown << QStringLiteral("character page %1").arg(p.Form2.currentPage());
    if (p.Form3.isVisible())
        shown << QStringLiteral("system page %1").arg(p.Form3.currentPage());
    // Main run on its own, as tests do, leaves the program "finished" once the
    // splash is gone although the menu follows.
    if (shown.isEmpty() && p.runtime.finished())
        return QStringLiteral("ended");
    return shown.join(u'+');
}

} // namespace quilox::test

namespace {

// Every suite speaks in the language the environment asks for, as the
// program does from start-up on; they run with LANGUAGE=ja (tests/CMakeLists.txt).
void installProgramWords()
{
    static quilox::Translation words(quilox::systemLanguage());
    words.install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProgramWords)
