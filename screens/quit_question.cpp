/*
 * Asks the quit question over the owner's window, titled with its caption, and returns the button
 * chosen.
 */
#include "screens/quit_question.h"

#include "formkit/form.h"

namespace quilox {

std::int16_t askToQuit(Form &owner)
{
    return owner.runtime().msgBox(owner.window(), QuitQuestion::prompt(), QuitQuestionStyle,
                                  owner.caption(), {QuitQuestion::yes(), QuitQuestion::no()});
}

} // namespace quilox
