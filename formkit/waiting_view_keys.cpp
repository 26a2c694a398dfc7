/*
 * Hands over every waiting key at once, leaving the list empty.
 */
#include "formkit/waiting_view_keys.h"

#include <utility>

namespace quilox {

std::vector<WaitingViewKeys::Key> WaitingViewKeys::takeAll()
{
    return std::exchange(keys_, {});
}

} // namespace quilox
