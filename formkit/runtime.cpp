#include "formkit/runtime.h"

#include "formkit/form_window.h"
#include "formkit/held_key_filter.h"
#include "formkit/window_icon.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <utility>

namespace quilox {

Runtime::Runtime(const std::vector<CursorArt> &handArt)
    : handCursor_(handArt), windowIcon_(makeWindowIcon())
{
    // Windows are hidden, never closed, and the program decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

Runtime::~Runtime()
{
    setScreenMousePointer(MousePointer::Default);
}

int Runtime::run(const std::function<void()> &main)
{
    mainRunning_ = true;
    main();
    mainRunning_ = false;
    runLoopUntil([this] { return !anyFormLoaded(); });
    hideKept();
    finished_ = true;
    setScreenMousePointer(MousePointer::Default);
    return exitStatus_;
}

void Runtime::end()
{
    if (ended_)
        return;
    ended_ = true;
    // Questions still open somewhere up the stack go first, while their
    // windows still show.
    for (QuestionBox *question : questions_)
        question->reject();
    for (Member *form : forms_)
        form->tearDown();
    waitingViewKeys_.clear();
    hideKept();
    setScreenMousePointer(MousePointer::Default);
    wakeLoops();
}

bool Runtime::doEvents()
{
    if (ended_)
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (yieldObserver_ && !ended_) {
        // The observer may replace itself while it runs.
        const auto observer = yieldObserver_;
        observer();
    }
    return !ended_;
}

std::int16_t Runtime::msgBox(QWidget &owner, const QString &prompt, std::int16_t style,
                             const QString &title, const AnswerWords &words)
{
    if (ended_)
        return msgbox::No;
    // Owned by the asking window: transient for it and centred over it.
    QuestionBox box(owner, prompt, style, title, words);
    box.setWindowIcon(windowIcon_);
    // The hourglass must not cover the question.
    const bool busy = overrideCursorSet_;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    questions_.push_back(&box);
    {
        const HeldKeyFilter heldBefore(heldKeys_, box);
        box.exec();
    }
    // A key still held from the question must not act on the window behind.
    heldKeys_.disownAll();
    questions_.pop_back();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    // End while the box was open answers No: the caller must not go on.
    const std::int16_t answer = box.answer();
    return answer == msgbox::Yes && ended_ ? msgbox::No : answer;
}

void Runtime::blockedWindowActivated()
{
    if (!questions_.empty())
        questions_.back()->comeBack();
}

void Runtime::setScreenMousePointer(MousePointer pointer)
{
    screenPointer_ = pointer;
    if (pointerObserver_)
        pointerObserver_(pointer);
    const bool wantBusy = pointer == MousePointer::Hourglass;
    // Qt's override cursor is a stack; ours is a state.
    if (wantBusy && !overrideCursorSet_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!wantBusy && overrideCursorSet_)
        QGuiApplication::restoreOverrideCursor();
    overrideCursorSet_ = wantBusy;
}

void Runtime::runLoopUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    loops_.push_back(&loop);
    while (!ended_ && !done())
        loop.exec();
    loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
}

void Runtime::wakeLoops()
{
    for (QEventLoop *loop : loops_)
        loop->exit(0);
}

void Runtime::registerForm(Member &form)
{
    forms_.push_back(&form);
}

void Runtime::unregisterForm(Member &form)
{
    std::erase(forms_, &form);
    if (kept_ == &form)
        kept_ = nullptr;
}

bool Runtime::anotherFormShows(const Member &form) const
{
    return std::any_of(forms_.begin(), forms_.end(),
                       [&](const Member *f) { return f != &form && f->showsWindow(); });
}

void Runtime::formShowing(const Member &form)
{
    if (kept_ != &form)
        hideKept();
    kept_ = nullptr;
}

void Runtime::formLoading(const Member &form)
{
    for (Member *other : forms_)
        if (other != &form)
            other->givePicturesBack();
}

void Runtime::hideKept()
{
    if (Member *kept = std::exchange(kept_, nullptr))
        kept->hideWindow();
}

void Runtime::formUnloaded()
{
    if (!mainRunning_ && !anyFormLoaded())
        finished_ = true;
    wakeLoops();
}

bool Runtime::anyFormLoaded() const
{
    return std::any_of(forms_.begin(), forms_.end(), [](const Member *f) { return f->isLoaded(); });
}

} // namespace quilox
