#pragma once

// Which window, and which load of it, each physical key went down in, for
// the whole program: a key held across a change of window must not act in
// the window that follows, nor in a question that opens meanwhile.

#include <QtGlobal>

class QKeyEvent;

#include <cstdint>
#include <unordered_map>

namespace quilox {

class HeldKeys {
public:
    struct Owner {
        const void *window = nullptr;
        std::uint64_t generation = 0;
        bool operator==(const Owner &) const = default;
    };

    // A press of the physical key at a time stamp in milliseconds (0 when the
    // platform gives none). Returns true when the key went down afresh, now
    // owned by owner; false when the press continues a hold, whoever owns it.
    bool press(quint32 physicalKey, quint64 timestamp, bool autoRepeat, Owner owner);
    void release(quint32 physicalKey, quint64 timestamp, bool autoRepeat);
    bool ownedBy(quint32 physicalKey, Owner owner) const;
    // Every key held now acts nowhere until pressed afresh.
    void disownAll();

    // The key on the keyboard, whatever symbol Shift or NumLock make of it;
    // the symbol where the platform gives no scan code.
    static quint32 physicalKey(const QKeyEvent &event);

private:
    struct State {
        Owner owner;
        quint64 releasedAt = 0;
    };
    std::unordered_map<quint32, State> keys_;
};

} // namespace quilox
