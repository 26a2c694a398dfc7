#pragma once

// Keeps the keys held since before a window opened from acting in it: their
// repeats, and their releases, go nowhere. Installed for the time a window
// of Qt's own (the question box) is open.

#include "formkit/held_keys.h"

#include <QObject>

class QWidget;

namespace quilox {

class HeldKeyFilter final : public QObject {
public:
    HeldKeyFilter(HeldKeys &keys, QWidget &window);
    ~HeldKeyFilter() override;
    HeldKeyFilter(const HeldKeyFilter &) = delete;
    HeldKeyFilter &operator=(const HeldKeyFilter &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeldKeys &keys_;
    QWidget &window_;
};

} // namespace quilox
