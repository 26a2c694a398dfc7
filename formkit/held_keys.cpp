#include "formkit/held_keys.h"

#include <QKeyEvent>

namespace quilox {

// Under X a held key repeats as a release and a press with the same time
// stamp, which Qt marks as repeats; now and then it misses one pair and
// reports a plain release and a fresh press. The shared time stamp still
// tells that the key never came up.
bool HeldKeys::press(quint32 physicalKey, quint64 timestamp, bool autoRepeat, Owner owner)
{
    State &state = keys_[physicalKey];
    // A release that went elsewhere (to the question, to another program)
    // leaves no trace here, so a press with a time of its own is always fresh.
    const bool continues = autoRepeat || (timestamp != 0 && timestamp == state.releasedAt);
    if (continues)
        return false;
    state.owner = owner;
    return true;
}

void HeldKeys::release(quint32 physicalKey, quint64 timestamp, bool autoRepeat)
{
    State &state = keys_[physicalKey];
    if (!autoRepeat)
        state.releasedAt = timestamp;
}

void HeldKeys::disownAll()
{
    for (auto &[key, state] : keys_)
        state.owner = {};
}

quint32 HeldKeys::physicalKey(const QKeyEvent &event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : quint32(event.key());
}

bool HeldKeys::ownedBy(quint32 physicalKey, Owner owner) const
{
    const auto found = keys_.find(physicalKey);
    return found != keys_.end() && found->second.owner == owner;
}

} // namespace quilox
