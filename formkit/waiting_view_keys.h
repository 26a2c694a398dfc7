#pragma once

// The view keys (full screen, zoom) pressed while no window took keys: during
// a wipe or a hand-over. Full screen and zoom are the whole program's, so
// they wait for the window that takes keys next, whichever it is, and act
// there in the order they were pressed.

#include "formkit/presentation.h"

#include <QtGlobal>

#include <vector>

namespace quilox {

class WaitingViewKeys {
public:
    struct Key {
        // What the key meant when it went down (Escape in full screen leaves
        // it, whatever the window is by the time it acts).
        ViewAction action;
        quint32 physicalKey;
    };

    void add(ViewAction action, quint32 physicalKey) { keys_.push_back({action, physicalKey}); }
    bool empty() const { return keys_.empty(); }
    // Every key waiting, the first pressed first; none waits any more.
    std::vector<Key> takeAll();
    void clear() { keys_.clear(); }

private:
    std::vector<Key> keys_;
};

} // namespace quilox
