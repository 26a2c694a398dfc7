#include "screens/quit_question.h"

#include "formkit/form.h"

namespace quilox {

std::int16_t askToQuit(Form &owner)
{
    return owner.runtime().msgBox(owner, QString::fromUtf16(QuitPrompt), QuitQuestionStyle,
                                  owner.caption());
}

} // namespace quilox
