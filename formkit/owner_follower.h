#pragma once

// Keeps a window its owner opened (the question, the key list) over its
// owner when the monitor it showed on goes away: the owner comes back on a
// monitor that is left, and so does the window, centred over it again,
// never off every monitor.

#include <QObject>

class QWidget;

namespace quilox {

class OwnerFollower final : public QObject {
public:
    OwnerFollower(QWidget &window, QWidget &owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monitorGone();
    void follow();

    QWidget &window_;
    QWidget &owner_;
    // Left behind by a monitor that went: from then on, until it closes, the
    // window goes where its owner goes, since the owner and the window each
    // settle on their new monitor, at its scale, in their own time.
    bool following_ = false;
};

} // namespace quilox
