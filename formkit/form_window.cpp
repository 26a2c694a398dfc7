#include "formkit/form_window.h"

#include "formkit/accessible_form.h"
#include "formkit/form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quilox {

FormWindow::FormWindow(Form &form, bool minimizeBox)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint |
                           (minimizeBox ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0))),
      form_(form)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    accessibility::install();
}

bool FormWindow::focusNextPrevChild(bool next)
{
    (void)next;
    return false;
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Shortcuts with Ctrl, Alt or Meta are the desktop's, not the buttons'.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    form_.keyPress(*event);
}

void FormWindow::keyReleaseEvent(QKeyEvent *event)
{
    form_.keyRelease(*event);
}

void FormWindow::wheelEvent(QWheelEvent *event)
{
    form_.wheel(*event);
}

bool FormWindow::event(QEvent *event)
{
    // While a question is open this window is blocked and gets no mouse
    // input; a click on it, or choosing it in the task list, activates it.
    if (event->type() == QEvent::WindowActivate) {
        form_.runtime().blockedWindowActivated();
        accessibility::formActivated(*this);
    }
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        form_.mouse().setBlocked(event->type() == QEvent::WindowBlocked);
    // Qt 6.4 tells a widget that its window changed screens, and so perhaps
    // scale, by this event only.
    if (event->type() == QEvent::ScreenChangeInternal)
        form_.followScreenScale();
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

void FormWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    form_.paint(painter, event->rect());
}

void FormWindow::mousePressEvent(QMouseEvent *event)
{
    form_.mouse().press(*event);
}

void FormWindow::mouseMoveEvent(QMouseEvent *event)
{
    form_.mouse().move(*event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent *event)
{
    form_.mouse().release(*event);
}

// A double click is a second press as far as the controls are concerned.
void FormWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    form_.mouse().press(*event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // The form decides, through its Form_Unload; the window itself never closes.
    event->ignore();
    form_.closeBox();
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    form_.frameKnown();
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    form_.mouse().windowResized();
}

void FormWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    form_.frameKnown();
}

} // namespace quilox
