#pragma once

// The thin layer over Qt through which the screens reach the forms runtime:
// program start and end, yielding, the quit question and the global pointer.

#include "formkit/hand_cursor.h"
#include "formkit/held_keys.h"
#include "formkit/mouse.h"
#include "formkit/picture_drawer.h"
#include "formkit/presentation.h"
#include "formkit/question_box.h"
#include "formkit/waiting_view_keys.h"

#include <QCursor>
#include <QIcon>
#include <QMargins>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAccessibleEvent;
class QEventLoop;
class QWidget;

namespace quilox {

class Runtime {
public:
    // What the runtime asks of each form: whether it is loaded (the run
    // ends with the last unload) and, at End, to go without Form_Unload.
    class Member {
    public:
        virtual bool isLoaded() const = 0;
        virtual void tearDown() = 0;
        // Loaded, with its window on the screen.
        virtual bool showsWindow() const = 0;
        // The window of an unloaded form, kept up in full screen, goes.
        virtual void hideWindow() = 0;
        // Another form starts to load, perhaps in this one's place: a form
        // that unloads gives back its pictures at the device size.
        virtual void givePicturesBack() = 0;

    protected:
        ~Member() = default;
    };

    // The hand pointer's drawings, one per scale; tests give their own.
    explicit Runtime(const std::vector<CursorArt> &handArt = defaultHandCursorArt());
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // Calls main, then runs the event loop until no form is loaded or End.
    // Returns the process exit status.
    int run(const std::function<void()> &main);

    // End: every window goes at once, no further handler runs.
    void end();
    bool ended() const { return ended_; }
    // True once the program has ended by either path (End, or last form gone
    // after Main returned).
    bool finished() const { return ended_ || finished_; }
    int exitStatus() const { return exitStatus_; }

    // DoEvents: dispatches everything pending. False once the program has ended.
    bool doEvents();

    // MsgBox: a question owned by the asking form's window, modal for the
    // whole program, its Yes and No buttons worded as the program says.
    std::int16_t msgBox(QWidget &owner, const QString &prompt, std::int16_t style,
                        const QString &title, const AnswerWords &words = {});
    // A window that the open question blocks was activated (clicked, or
    // chosen in the task list): the question comes back to the front.
    void blockedWindowActivated();

    void setScreenMousePointer(MousePointer pointer);
    MousePointer screenMousePointer() const { return screenPointer_; }

    // The frame around a window's client area, side by side, as learnt from
    // the windows shown so far.
    QMargins frameMarginsPx() const { return frameMargins_; }
    void learnFrameMargins(QMargins margins) { frameMargins_ = margins; }

    // Where each held key went down, for every form.
    HeldKeys &heldKeys() { return heldKeys_; }
    // The view keys pressed while no form took keys, for the next that does.
    WaitingViewKeys &waitingViewKeys() { return waitingViewKeys_; }

    // Full screen or the zoom, which every window opens in.
    Presentation &presentation() { return presentation_; }
    const Presentation &presentation() const { return presentation_; }

    // Draws pictures at the device size where the embedded sets do not fit.
    PictureDrawer &pictureDrawer() { return pictureDrawer_; }

    const ScaledCursor &handCursor() const { return handCursor_; }
    const QIcon &windowIcon() const { return windowIcon_; }

    // Test seam: runs after every DoEvents, so a test can look at, or act on,
    // the program from inside a yield.
    void setYieldObserver(std::function<void()> observer) { yieldObserver_ = std::move(observer); }
    // Test seam: runs on every write of Screen.MousePointer.
    void setPointerObserver(std::function<void(MousePointer)> observer)
    {
        pointerObserver_ = std::move(observer);
    }
    // Test seam: sees every accessibility event the forms send, and makes
    // them send it even while no screen reader listens.
    void setAccessibilityObserver(std::function<void(QAccessibleEvent &)> observer)
    {
        accessibilityObserver_ = std::move(observer);
    }
    const std::function<void(QAccessibleEvent &)> &accessibilityObserver() const
    {
        return accessibilityObserver_;
    }

    // Runs a nested loop of ours until done() holds or the program ends.
    void runLoopUntil(const std::function<bool()> &done);
    // Wakes the nested loops so they re-check their conditions.
    void wakeLoops();

    // Forms register themselves; the runtime needs them for End and for
    // noticing the last unload.
    void registerForm(Member &form);
    void unregisterForm(Member &form);
    void formUnloaded();

    // In full screen, the last window of a hand-over stays up, unloaded,
    // until the next one shows, so that the desktop never shows between two
    // screens (the splash goes before the menu loads). Whether another form
    // shows its window now; the form to keep; a form is about to show its
    // window.
    bool anotherFormShows(const Member &form) const;
    void keepUntilNextShown(Member &form) { kept_ = &form; }
    void formShowing(const Member &form);
    void formLoading(const Member &form);

private:
    bool anyFormLoaded() const;
    void hideKept();

    std::vector<Member *> forms_;
    Member *kept_ = nullptr;
    std::vector<QEventLoop *> loops_;
    std::function<void()> yieldObserver_;
    std::function<void(MousePointer)> pointerObserver_;
    std::function<void(QAccessibleEvent &)> accessibilityObserver_;
    MousePointer screenPointer_ = MousePointer::Default;
    bool overrideCursorSet_ = false;
    bool ended_ = false;
    bool finished_ = false;
    bool mainRunning_ = false;
    int exitStatus_ = 0;
    QMargins frameMargins_;
    HeldKeys heldKeys_;
    WaitingViewKeys waitingViewKeys_;
    Presentation presentation_;
    std::vector<QuestionBox *> questions_; // open, innermost last
    ScaledCursor handCursor_;
    QIcon windowIcon_;
    PictureDrawer pictureDrawer_{drawEmbeddedPicture};
};

} // namespace quilox
