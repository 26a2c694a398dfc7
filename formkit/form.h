#pragma once

// A form: one top-level window with its controls and handlers, loaded when
// shown and unloaded when left, one instance for the whole run. Its parts
// have a class each: what the window shows (FormCanvas), the mouse
// (MouseInput), the keys (Keyboard), the focus (FocusChain), and the screen,
// place, full screen, zoom and scale (FormView). Each part reaches the form through its own Host
// interface, which the form implements: the screens build control arrays
// and timers on a form, so those doors are public bases; the others the
// form hands to its own parts, so they are private. Screen readers see it
// through a ScreenReaderFace, which its window hands to them.

#include "screen_definitions.h"

#include "formkit/control_array.h"
#include "formkit/device_pictures.h"
#include "formkit/focus_chain.h"
#include "formkit/form_canvas.h"
#include "formkit/form_view.h"
#include "formkit/form_window.h"
#include "formkit/key_binding.h"
#include "formkit/key_list_window.h"
#include "formkit/keyboard.h"
#include "formkit/mouse.h"
#include "formkit/mouse_input.h"
#include "formkit/runtime.h"
#include "formkit/screen_reader_face.h"
#include "formkit/timer.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quilox {

enum class ShowMode { Modeless, Modal };

class Form : public ControlArray::Host,
             public Timer::Host,
             private FormWindow::Host,
             private FormCanvas::Host,
             private MouseInput::Host,
             private Keyboard::Host,
             private FocusChain::Host,
             private FormView::Host,
             private DevicePictures::Host,
             private ScreenReaderFace,
             private Runtime::Member {
public:
    Form(Runtime &runtime, const defs::ScreenDef &def);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    Runtime &runtime() const { return runtime_; }

    // Show: loads the form if needed, then makes it visible. Modal returns
    // only once the form has unloaded (or the program ended).
    void Show(ShowMode mode = ShowMode::Modeless);
    // Unload: runs Form_Unload, which may cancel; otherwise the window goes
    // and the controls are dropped.
    void Unload();
    // DoEvents on behalf of this form: false when, meanwhile, this load of
    // the form has ended (unloaded, reloaded or the program ended). The
    // caller must then stop touching the form.
    bool DoEvents();
    // Repaints, at once, everything that changed since the last repaint.
    void Refresh();

    bool isLoaded() const override { return loaded_; }
    bool isUnloading() const { return unloading_; }
    bool isVisible() const;

    QString caption() const;

    // Geometry in pixels: the outer size includes the frame.
    QSize outerSize() const { return view_.frame().outerSize(); }
    QSize clientSize() const { return view_.frame().clientSize(); }
    void Move(QPointF topLeft) { view_.frame().move(topLeft); }
    QPoint position() const { return view_.frame().position(); }
    // The screen, full screen, zoom and scale of the window.
    FormView &view() { return view_; }
    const FormView &view() const { return view_; }
    // The owner of the form's orders of drawings.
    const DevicePictures &devicePictures() const { return pictures_; }

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const override { return pointer_; }

    // Where the picture's top-left corner lies in the window: at (0, 0) in a
    // window of the picture's size, centred in a larger one. Every position
    // and rectangle of the form is the picture's.
    QPointF pictureOrigin() const { return canvas_.origin(); }
    // A rectangle of the picture as it lies in the window, in the window's
    // logical pixels.
    QRect pictureToWindow(const QRect &rect) const override { return canvas_.toWindow(rect); }

    // Device pixels per logical pixel of the screen the form's pictures and
    // surfaces are made for: its window's screen.
    qreal devicePixelRatio() const override { return canvas_.devicePixelRatio(); }

    // The persistent drawing surface (AutoRedraw forms only).
    Surface &hDC() { return canvas_.surface(); }
    const Surface &hDC() const { return canvas_.surface(); }

    // Whether the form takes mouse input now: loaded, not loading or leaving.
    bool acceptsInput() const override;
    // The one gate: whether keys, wheel notches and every other input that
    // acts (a timer's, a gesture's, a screen reader's) act on the form now:
    // it takes mouse input, no question is open over it, and it is not busy
    // (none of its actions is running, such as a page turn; a load and a
    // hand-over are covered by acceptsInput).
    bool takesKeys() const override;

    // What is not a key press acts as a key would, through the same gate:
    // a row's button is clicked (pressed and released, as by the mouse) or
    // its action runs, only while the form takes keys and nothing is held
    // down. A timer, a gesture or a screen reader's action that turns a page
    // therefore cannot start one inside a wipe, a hand-over or under the
    // question. A row that runs an action must be one of the form's own
    // keyBindings() (not a copy): another screen's row is refused. Returns
    // whether it acted.
    bool act(const KeyBinding &row) { return keyboard_.trigger(row); }
    bool act(ButtonRef button) override { return keyboard_.click(button); }

    // The picture buttons in reading order: those of the form's controls
    // that show the pointing hand and have a picture of their own. The focus
    // moves along them and screen readers list them in this order.
    std::vector<ButtonRef> buttons() const override;

    // Whether a key or the mouse holds the button down: its control hidden
    // while the pressed face shows.
    bool isDown(ButtonRef button) const override;

    // For tests and the window: the Qt window behind this form.
    FormWindow &window() const { return *window_; }
    // The control that holds the pointer capture, if any.
    const PictureControl *captureHolder() const { return mouse_.captureHolder(); }

    // The keys that press a button, and the keyboard's focus among the
    // picture buttons.
    const Keyboard &keyboard() const { return keyboard_; }
    const FocusChain &focusChain() const { return focus_; }
    const MouseInput &mouseInput() const { return mouse_; }

    // The key list, while it is open.
    const KeyListWindow *keyList() const;

    // What the window's picture shows, in words, for screen readers: a name
    // and the text in reading order (setPictureText).
    const QString &pictureName() const override { return pictureName_; }
    const QString &pictureDescription() const override { return pictureDescription_; }
    // Whether a screen reader's focus is on the picture rather than on the
    // button the keyboard focused: from a change of picture until the
    // keyboard's focus next moves, and whenever no button has it.
    bool pictureHasFocus() const override { return pictureHasFocus_ || !focus_.focus(); }
    // What screen readers call a picture button (buttonWords).
    QString buttonName(const PictureControl &button) const override
    {
        return buttonWords(button.definition().picture);
    }

protected:
    // Gives the window a 600 × 420 client area (times the zoom) and centres
    // it on its screen; in full screen, the window takes the screen.
    void FitClientArea() { view_.fit(); }
    // Names and describes the picture for screen readers, and announces the
    // change.
    void setPictureText(const QString &name, const QString &description);
    // Where pictures are drawn at the device size, keeps of the policy's
    // array what it names, and lets the rest go.
    void keepPictures(const KeepPolicy &policy) { pictures_.keep(policy); }

    virtual void Form_Load() {}
    virtual void Form_Unload(std::int16_t &Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
    // The second press of a double click where no button is; its release
    // is a Form_Click as well. Where it changes full screen, that press and
    // its release stay the window's, whatever lies under them at the new
    // scale.
    virtual void Form_DblClick() {}
    // A finger swept across the window where no button is; instead of a
    // Form_Click.
    virtual void Form_Swipe(Swipe swipe) { (void)swipe; }
    virtual void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void controlMouseDown(ControlArray &array, std::int16_t Index, std::int16_t Button,
                                  std::int16_t Shift, float X, float Y)
    {
        (void)array, (void)Index, (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void controlMouseMove(ControlArray &array, std::int16_t Index, std::int16_t Button,
                                  std::int16_t Shift, float X, float Y)
    {
        (void)array, (void)Index, (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void controlMouseUp(ControlArray &array, std::int16_t Index, std::int16_t Button,
                                std::int16_t Shift, float X, float Y)
    {
        (void)array, (void)Index, (void)Button, (void)Shift, (void)X, (void)Y;
    }
    // The form's key table, tried before the common rows (Keyboard), and the
    // array its rows' buttons are in.
    std::span<const KeyBinding> keyBindings() const override { return {}; }
    virtual ControlArray *keyButtonArray() { return nullptr; }
    // The words of the key list: its title and headings, and what a row of
    // the tables (the view's, the form's, the common ones) does on this
    // screen; an empty meaning leaves the row out.
    virtual KeyListWords keyListWords() const { return {}; }
    // What screen readers are told when full screen comes (true) or goes;
    // no words, nothing.
    virtual QString viewWords(bool fullScreen) const
    {
        (void)fullScreen;
        return {};
    }
    virtual QString keyMeaning(const KeyBinding &row)
    {
        (void)row;
        return {};
    }
    // The name of the button whose picture is `picture`: by default its
    // lettering, as the artwork tool wrote it beside the picture.
    virtual QString buttonWords(const char *picture) const;
    // The button a notch of the wheel stands for here.
    std::optional<ButtonRef> wheelButton(bool down) override
    {
        (void)down;
        return std::nullopt;
    }
    // The pictures the persistent surface was drawn from changed: the window
    // went to another scale (Rescaled: the surface was made afresh, blank),
    // or a hidden picture's drawing at the device size replaced its scaled
    // copy, between two actions (HiddenPictureDrawn). The form draws what it
    // showed from its pictures again where it needs to. It must not yield or
    // repaint.
    enum class SurfaceChange : std::uint8_t { Rescaled, HiddenPictureDrawn };
    virtual void redrawSurface(SurfaceChange change) { (void)change; }

private:
    void load();
    void finishUnload();
    // End: the window goes without Form_Unload.
    void tearDown() override;
    bool showsWindow() const override { return loaded_ && window_->isVisible(); }
    void givePicturesBack() override;
    void hideWindow() override;
    void releaseQtGrab();

    // The keys of this screen, as the key list (F1) shows them: each row
    // the keys that do one thing, in the order of the key tables.
    std::vector<KeyListRow> keyListRows();
    // Counts the loads and unloads of the form: a procedure that yields
    // compares it to know whether its load of the form still stands.
    std::uint64_t loadGeneration() const override { return generation_; }
    // Has a rectangle of the picture repainted at the next paint.
    void updateWindow(const QRect &rect) override;
    // The form's control arrays, in the order they lie on top of each other.
    const std::vector<ControlArray *> &controlArrays() const override { return arrays_; }

    // The controls' and timers' doors.
    void addArray(ControlArray &array) override { arrays_.push_back(&array); }
    void addTimer(Timer &timer) override { timers_.push_back(&timer); }
    void invalidate(const QRect &rect) override;
    void controlDisabled(const PictureControl &control) override
    {
        mouse_.controlDisabled(control);
    }
    const ScaledCursor &handCursor() const override { return runtime_.handCursor(); }

    // The window's door.
    void windowWillPaint() override { view_.follow(); }
    void paint(QPainter &painter, const QRect &rect) override;
    void framePainted() override { pictures_.framePainted(); }
    void keyPressed(const QKeyEvent &event) override;
    void keyReleased(const QKeyEvent &event) override;
    void wheelTurned(const QWheelEvent &event) override;
    void mousePressed(const QMouseEvent &event) override { mouse_.press(event); }
    void mouseDoubleClicked(const QMouseEvent &event) override { mouse_.doubleClick(event); }
    void mouseMoved(const QMouseEvent &event) override { mouse_.move(event); }
    void mouseReleased(const QMouseEvent &event) override { mouse_.release(event); }
    void windowActivated() override;
    void windowBlocked(bool blocked) override { mouse_.setBlocked(blocked); }
    void windowResized() override;
    void windowStateChanged() override { view_.windowStateChanged(); }
    void windowStateTold(Qt::WindowStates state) override { view_.windowStateTold(state); }
    void screenChanged() override { view_.screenChanged(); }
    void frameKnown() override { view_.frameKnown(); }
    void closeRequested() override;

    // The canvas's and the mouse's door, and what the mouse and the keys
    // both become on a button.
    QWidget &widget() const override;
    qreal viewScale() const override { return view_.scale(); }
    qreal windowRatio() const override { return view_.windowRatio(); }
    bool fillsScreen() const override { return view_.isFullScreen(); }
    QPointF toPicture(QPointF windowPos) const override { return canvas_.toPicture(windowPos); }
    bool hidesIdlePointer() const override { return view_.isFullScreen(); }
    void buttonDown(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                    float Y) override;
    void buttonMove(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                    float Y) override;
    // A release on a control, and a key's action: both may run an action
    // that yields, and the form is busy while it runs (unless a new load
    // began meanwhile, which starts afresh).
    template <class Action> void runBusy(const Action &action);
    void buttonUp(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X,
                  float Y) override;
    void windowClick() override { Form_Click(); }
    void windowDoubleClick() override { Form_DblClick(); }
    void windowSwipe(Swipe swipe) override { Form_Swipe(swipe); }
    void windowMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override
    {
        Form_MouseMove(Button, Shift, X, Y);
    }

    // The keys' and the focus's door.
    std::optional<ButtonRef> keyButton(std::int16_t index) override;
    void runKeyAction(KeyAction action) override;
    bool runViewAction(ViewAction action) override;
    void showKeyList();
    // The view keys pressed while no form took keys act here, in the order
    // pressed, once this form takes keys and its window shows: at the end
    // of an action, or as the window of a hand-over shows.
    void runWaitingViewKeys();
    bool mouseHeld() const override { return mouse_.held(); }
    void focusMoved() override;

    // The view's door.
    void viewScaleChanged() override;
    void viewStateChanged() override;

    // What the window hands to screen readers, beside what is public.
    std::optional<ButtonRef> focusedButton() const override { return focus_.focus(); }
    std::vector<int> keysFor(ButtonRef button) const override { return keyboard_.keysFor(button); }
    const std::function<void(QAccessibleEvent &)> &accessibilityObserver() const override
    {
        return runtime_.accessibilityObserver();
    }

    // The pictures' door.
    void orderDrawing(const DrawOrder &order) override { pictures_.order(order); }
    bool picturesMayChange() const override { return settled(); }
    void hiddenPictureDrawn() override;
    void picturesTaken() override { Refresh(); }
    // Takes mouse input and none of its actions runs: the one gate without
    // the question.
    bool settled() const;

    Runtime &runtime_;
    const defs::ScreenDef &def_;
    std::unique_ptr<FormWindow> window_;
    std::vector<ControlArray *> arrays_;
    std::vector<Timer *> timers_;
    FormCanvas canvas_;
    MouseInput mouse_{*this};
    FocusChain focus_{*this};
    Keyboard keyboard_{*this, focus_};
    FormView view_;
    DevicePictures pictures_;
    std::unique_ptr<KeyListWindow> keyList_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    std::uint64_t generation_ = 0;
    int acting_ = 0; // actions of this load running: the form is busy

    MousePointer pointer_ = MousePointer::Default;
    QString pictureName_;
    QString pictureDescription_;
    bool pictureHasFocus_ = true;
    // Whether screen readers were last told of full screen, or the window
    // opened in it: each change is told once.
    bool toldFullScreen_ = false;
};

} // namespace quilox
