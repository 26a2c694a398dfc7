#pragma once

// The quit question, the same wherever it is asked: "終了しますか？", はい and
// いいえ with the question icon and いいえ preselected, titled with the caption
// of the form that asks and shown over that form's window.

#include "formkit/question_box.h"

#include <QString>

#include <cstdint>

namespace quilox {

class Form;

// The question's words, the same in every language: they are the program's
// as described, not ours to translate.
class QuitQuestion {
public:
    static QString prompt() { return QStringLiteral("終了しますか？"); }
    static QString yes() { return QStringLiteral("はい"); }
    static QString no() { return QStringLiteral("いいえ"); }
};

inline constexpr std::int16_t QuitQuestionStyle =
    msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2;

// msgbox::Yes or msgbox::No.
std::int16_t askToQuit(Form &owner);

} // namespace quilox
