#include "screens/quit_question.h"

#include "formkit/form.h"

namespace quilox {

std::int16_t askToQuit(Form &owner)
{
    return owner.runtime().msgBox(owner, QString::fromUtf16(QuitPrompt), QuitQuestionStyle,
                                  owner.caption(),
                                  {QString::fromUtf16(QuitYes), QString::fromUtf16(QuitNo)});
}

} // namespace quilox
