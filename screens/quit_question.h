#pragma once

// The quit question, the same wherever it is asked: "終了しますか？", はい and
// いいえ with the question icon and いいえ preselected, titled with the caption
// of the form that asks and shown over that form's window.

#include "formkit/question_box.h"

#include <cstdint>

namespace quilox {

class Form;

inline constexpr const char16_t *QuitPrompt = u"終了しますか？";
inline constexpr const char16_t *QuitYes = u"はい";
inline constexpr const char16_t *QuitNo = u"いいえ";
inline constexpr std::int16_t QuitQuestionStyle =
    msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2;

// msgbox::Yes or msgbox::No.
std::int16_t askToQuit(Form &owner);

} // namespace quilox
