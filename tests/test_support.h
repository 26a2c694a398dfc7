#pragma once

#include "formkit/form.h"
#include "app/program.h"
#include "formkit/form_window.h"

#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace quilox::test {

// The yields of one page turn: two while LoadPage fills the buffer, then one
// after each strip of the wipe.
inline constexpr int LoadYields = 2;
inline constexpr int StripsPerWipe = defs::ClientWidthPx / PageViewer::StripWidthPx;
inline constexpr int TurnYields = LoadYields + StripsPerWipe;

// A point of the splash away from its lettering.
inline constexpr QPoint BareSplash{40, 40};

// What the answered question looked like.
struct Question {
    QString title;
    QString text;
    QString yesText;
    QString noText;
    bool questionIcon = false;
    bool noPreselected = false;
    bool noOnEscape = false;
    bool applicationModal = false;
    const QWidget *parent = nullptr; // the window it belongs to
    int width = 0;
    QRect geometry; // on the screen, without the frame
};

// The program with the drawings of its pictures at the device size held
// back: its windows show the embedded pictures scaled, as they do until a
// drawing is ready. What the tests of layout and scale compare with.
class ProgramWithScaledPictures : public Program {
public:
    ProgramWithScaledPictures() { runtime.pictureDrawer().holdBack(true); }
};

// An embedded picture drawn at the device size, in device pixels without a
// pixel ratio; and what a form's picture looks like once every picture that shows is drawn
// at the device size: its background or page as the program draws it, with
// the raised faces of the buttons that are up over it, each on the device
// pixels of its place. In device pixels, without a pixel ratio.
QImage drawnPicture(const char *resource, qreal ratio);
QImage drawnAtDeviceSize(const char *background, const std::vector<const ControlArray *> &buttons,
                         qreal ratio);

// Answers the next message box that becomes the active modal widget by
// clicking its button, as a person would, and records what it showed. It
// acts as soon as the box is shown, so thousands of questions cost nothing.
class QuestionAnswerer : public QObject {
    Q_OBJECT
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer);
    ~QuestionAnswerer() override;
    int answered() const { return answered_; }
    const Question &seen() const { return seen_; }
    // Answer every question from now on, not only the next.
    void setRepeat(bool repeat) { repeat_ = repeat; }
    void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(QMessageBox *box);

    QMessageBox::StandardButton answer_;
    Question seen_;
    int answered_ = 0;
    bool repeat_ = false;
};

// A run to the end, as main gives one. A run that has not ended by
// RunDeadlineMs is ended there; failure then says where the program stood,
// for the test to report with QVERIFY2(run.ended, qPrintable(run.failure)).
struct Run {
    bool ended = false;
    int status = 0;
    QString failure;
};
// Long enough for the sanitizer build on a loaded machine, and far short of
// ctest's timeout, so that a program that never ends fails its own test.
inline constexpr int RunDeadlineMs = 45000;
[[nodiscard]] Run runToEnd(Runtime &runtime, const std::function<void()> &main,
                           const std::function<QString()> &where);
// Program::run, with the same deadline; failure names where(p).
[[nodiscard]] Run runToEnd(Program &p);

// Runs action once, as soon as condition holds, from the event loop; for
// acting while the program's own loops are running.
void whenTrue(QObject *context, std::function<bool()> condition, std::function<void()> action);

// Runs a function when a window gets an event of a type, as it gets it.
class OnEvent : public QObject {
public:
    OnEvent(QWidget &window, QEvent::Type type, std::function<void()> run)
        : type_(type), run_(std::move(run))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_)
            run_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

// Real mouse input on a form's window, at client coordinates.
void press(Form &form, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void moveTo(Form &form, QPoint pos);
// A move with no button held although a press was seen: its release went to
// another window, or was lost, so this window never saw it.
void moveAfterLostRelease(Form &form, QPoint pos);
// QTest remembers which buttons are held across windows; a new program
// starts with none.
void forgetHeldButtons();
void release(Form &form, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void click(Form &form, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// A double click with the left button as the platform reports it: a press and
// its release, then the second press as a double click and its release.
void doubleClick(Form &form, QPoint pos);
// The same, the pointer moving to releaseAt while the second press is held.
void doubleClick(Form &form, QPoint pos, QPoint releaseAt);
// The close box of the title bar.
void closeBox(Form &form);

// What the window shows now: its backing store, as the platform would put it
// on the screen, not a fresh rendering. Pixels that the program changed but
// did not repaint show as they were. In device pixels, with no pixel ratio.
QImage onScreen(Form &form);

// The centre of a button as placed at load.
QPoint on(defs::MenuButton button);
QPoint on(defs::ViewerButton button);

// A viewer on page 1, opened from the menu by mouse.
PageViewer &openSection(Program &p, defs::Section section);
// The menu (page 0), or the first section's viewer turned to page n.
Form &showScreen(Program &p, int page);
// Turns the page with Next until page n shows.
void goToPage(PageViewer &viewer, int n);
// Where the program stands, in words: "menu", "character page 2", "ended".
QString where(Program &p);

} // namespace quilox::test
