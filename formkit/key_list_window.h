#pragma once

// The keys of one screen, in a small window owned by the window that asked:
// each row the keys and what they do there, in the words the screen gives.

#include "formkit/held_key_filter.h"
#include "formkit/key_binding.h"
#include "formkit/owner_follower.h"

#include <QDialog>
#include <QString>

#include <vector>

class QHeaderView;
class QListWidget;
class QStandardItemModel;

namespace quilox {

class HeldKeys;

struct KeyListRow {
    QString keys;    // the keys' names, one space apart
    QString meaning; // what they do
};

struct KeyListWords {
    QString title;
    QString keysHeading;
    QString meaningHeading;
};

// A key's name as its key cap reads (Esc, F11, Ctrl++, →).
QString keyCapName(const KeyBinding &row);

class KeyListWindow final : public QDialog {
public:
    // Keys held from before it opened (the F1 that opened it) do nothing in
    // it, neither their repeats nor their releases.
    KeyListWindow(QWidget &owner, HeldKeys &keys, const KeyListWords &words,
                  const std::vector<KeyListRow> &rows);

    const std::vector<KeyListRow> &rows() const { return rows_; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::vector<KeyListRow> rows_;
    // The headings over the two columns, and the rows.
    QStandardItemModel *headings_;
    QHeaderView *header_;
    QListWidget *list_;
    HeldKeyFilter heldBefore_;
    OwnerFollower follower_;
};

} // namespace quilox
