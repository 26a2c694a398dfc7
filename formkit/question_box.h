#pragma once

// The message box of MsgBox: its styles and answers, and the box itself,
// owned by the asking window and placed over it.

#include "formkit/owner_follower.h"

#include <QMessageBox>

#include <cstdint>

namespace quilox {

// MsgBox styles and answers.
namespace msgbox {
inline constexpr std::int16_t YesNo = 4;
inline constexpr std::int16_t Question = 32;
inline constexpr std::int16_t DefaultButton2 = 256;
inline constexpr std::int16_t ButtonMask = 0x0f;
inline constexpr std::int16_t IconMask = 0xf0;
inline constexpr std::int16_t Yes = 6;
inline constexpr std::int16_t No = 7;
inline constexpr std::int16_t Ok = 1;
} // namespace msgbox

// The words on a question's Yes and No buttons; where empty, the platform's own.
struct AnswerWords {
    QString yes;
    QString no;
};

// Placed with its frame centred over its owner's frame. Qt's own placement
// centres the client areas and then lifts the box by a frame height, and it
// runs before the box sizes itself to its text.
class QuestionBox final : public QMessageBox {
public:
    // A box of MsgBox style, child of owner, wide enough for its title in a
    // window manager's title bar.
    QuestionBox(QWidget &owner, const QString &prompt, std::int16_t style, const QString &title,
                const AnswerWords &words);

    // The answer for MsgBox once the box has closed.
    std::int16_t answer() const;

    // Back in front of the windows it blocks, and active.
    void comeBack();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool yesNo_;
    OwnerFollower follower_;
};

} // namespace quilox
