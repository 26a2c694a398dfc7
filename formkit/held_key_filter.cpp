/*
 * Watches the whole application's key events and records those aimed at the window, or a widget
 * inside it, in the shared HeldKeys with the window as owner. It then swallows each event whose
 * key the window does not own.
 */
#include "formkit/held_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quilox {

HeldKeyFilter::HeldKeyFilter(HeldKeys &keys, QWidget &window) : keys_(keys), window_(window)
{
    // The keys go to the window's focused child, not to the window itself.
    qApp->installEventFilter(this);
}

HeldKeyFilter::~HeldKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool HeldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != &window_ && !window_.isAncestorOf(widget)))
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    const quint32 physical = HeldKeys::physicalKey(key);
    const HeldKeys::Owner self{&window_, 0};
    if (press)
        keys_.press(physical, key.timestamp(), key.isAutoRepeat(), self);
    else
        keys_.release(physical, key.timestamp(), key.isAutoRepeat());
    // A press that continues an earlier hold leaves the key's owner unchanged, so that key's
    // repeats and release stay swallowed; a fresh press takes the key for the window and passes.
    return !keys_.ownedBy(physical, self);
}

} // namespace quilox
