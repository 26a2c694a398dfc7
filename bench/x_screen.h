#pragma once

// The X server's screen as the benchmark and test tools see it from outside
// the watched program: a key pressed through XTest as a user's keyboard would
// reach the focused window, and the time on the monotonic clock.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <ctime>

namespace quilox::bench {

inline double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The key code of an X keysym name (such as F11) that XTest can press; 0,
// with a line on stderr, if it cannot.
inline KeyCode testKey(Display *display, const char *keysym)
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    const KeySym sym = XStringToKeysym(keysym);
    const KeyCode key = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) || key == 0) {
        std::fprintf(stderr, "cannot press %s through XTest\n", keysym);
        return 0;
    }
    return key;
}

// Presses and releases the key, and sends both at once.
inline void pressKey(Display *display, KeyCode key)
{
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

} // namespace quilox::bench
