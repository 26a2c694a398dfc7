#include "formkit/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

namespace quilox {

FormWindow::FormWindow(ScreenReaderFace &face, Host &host, bool minimizeBox)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint |
                           (minimizeBox ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0))),
      face_(face), host_(host)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
}

bool FormWindow::focusNextPrevChild(bool next)
{
    (void)next;
    return false;
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    host_.keyPressed(*event);
}

void FormWindow::keyReleaseEvent(QKeyEvent *event)
{
    host_.keyReleased(*event);
}

void FormWindow::wheelEvent(QWheelEvent *event)
{
    host_.wheelTurned(*event);
}

bool FormWindow::event(QEvent *event)
{
    // While a question is open this window is blocked and gets no mouse
    // input; a click on it, or choosing it in the task list, activates it.
    if (event->type() == QEvent::WindowActivate)
        host_.windowActivated();
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        host_.windowBlocked(event->type() == QEvent::WindowBlocked);
    if (event->type() == QEvent::UpdateRequest)
        host_.windowWillPaint();
    // Qt 6.4 tells a widget that its window changed screens, and so perhaps
    // scale, by this event only.
    if (event->type() == QEvent::ScreenChangeInternal)
        host_.screenChanged();
    // The widget hears of the window system's word on its state only when
    // it differs from its own; the native window hears every word.
    if (event->type() == QEvent::WinIdChange && windowHandle())
        windowHandle()->installEventFilter(this);
    // Tab moves the focus among the form's picture buttons, which are no
    // widgets: Qt's own focus chain must not take it first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::WindowStateChange &&
        event->spontaneous())
        host_.windowStateTold(windowHandle()->windowStates());
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        host_.windowWillPaint();
    return QWidget::eventFilter(watched, event);
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        host_.paint(painter, event->rect());
    }
    host_.framePainted();
}

void FormWindow::mousePressEvent(QMouseEvent *event)
{
    host_.mousePressed(*event);
}

void FormWindow::mouseMoveEvent(QMouseEvent *event)
{
    host_.mouseMoved(*event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent *event)
{
    host_.mouseReleased(*event);
}

// A double click is a second press as far as the controls are concerned.
void FormWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    host_.mouseDoubleClicked(*event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // The form decides, through its Form_Unload; the window itself never closes.
    event->ignore();
    host_.closeRequested();
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    host_.frameKnown();
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    host_.windowResized();
}

void FormWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        host_.windowStateChanged();
}

void FormWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    host_.frameKnown();
}

} // namespace quilox
