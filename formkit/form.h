#pragma once

// A form: one top-level window with its controls and handlers, loaded when
// shown and unloaded when left, one instance for the whole run. Its parts
// have a class each: what the window shows (FormCanvas), the mouse
// (MouseInput), the keys (Keyboard), and the frame and place (WindowFrame).

#include "screen_definitions.h"

#include "formkit/control_array.h"
#include "formkit/form_canvas.h"
#include "formkit/key_binding.h"
#include "formkit/keyboard.h"
#include "formkit/mouse.h"
#include "formkit/mouse_input.h"
#include "formkit/runtime.h"
#include "formkit/timer.h"
#include "formkit/window_frame.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;
class QKeyEvent;
class QWheelEvent;

namespace quilox {

class FormWindow;

enum class ShowMode { Modeless, Modal };

class Form {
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

    bool isLoaded() const { return loaded_; }
    bool isUnloading() const { return unloading_; }
    bool isVisible() const;
    // Counts the loads and unloads of the form: a procedure that yields
    // compares it to know whether its load of the form still stands.
    std::uint64_t loadGeneration() const { return generation_; }

    QString caption() const;

    // Geometry in pixels: the outer size includes the frame.
    QSize outerSize() const { return frame_.outerSize(); }
    QSize clientSize() const { return frame_.clientSize(); }
    void setOuterSize(QSize outer) { frame_.setOuterSize(outer); }
    void Move(QPointF topLeft) { frame_.move(topLeft); }
    QPoint position() const { return frame_.position(); }
    // Gives the window a 600 × 420 client area and centres it on the screen.
    void FitClientArea() { frame_.fitClientArea(defs::ClientSizePx); }

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const { return pointer_; }

    // Where the picture's top-left corner lies in the window: at (0, 0) in a
    // window of the picture's size, centred in a larger one. Every position
    // and rectangle of the form is the picture's.
    QPointF pictureOrigin() const { return canvas_.origin(); }
    // Has a rectangle of the picture repainted at the next paint.
    void updateWindow(const QRect &rect);

    // Device pixels per logical pixel of the screen the form's pictures and
    // surfaces are made for: its window's screen.
    qreal devicePixelRatio() const { return canvas_.devicePixelRatio(); }

    // The persistent drawing surface (AutoRedraw forms only).
    Surface &hDC() { return canvas_.surface(); }
    const Surface &hDC() const { return canvas_.surface(); }

    // Whether the form takes mouse input now: loaded, not loading or leaving.
    bool acceptsInput() const;
    // Whether keys and wheel notches act on the form now: it takes mouse
    // input, no question is open over it, no action of its is running (a
    // page turn), and no window is being handed over.
    bool takesKeys() const;

    // The form's control arrays, in the order they lie on top of each other.
    const std::vector<ControlArray *> &controlArrays() const { return arrays_; }

    // For tests and the window: the Qt window behind this form.
    FormWindow &window() const { return *window_; }
    MouseInput &mouse() { return mouse_; }
    // The control that holds the pointer capture, if any.
    const PictureControl *captureHolder() const { return mouse_.captureHolder(); }

    // The keyboard focus among the picture buttons, and clicks from keys,
    // the wheel and screen readers.
    Keyboard &keyboard() { return keyboard_; }
    const Keyboard &keyboard() const { return keyboard_; }

    // What the window's picture shows, in words, for screen readers: a name
    // and the text in reading order. Setting it announces the change.
    void setPictureText(const QString &name, const QString &description);
    const QString &pictureName() const { return pictureName_; }
    const QString &pictureDescription() const { return pictureDescription_; }
    // Whether a screen reader's focus is on the picture rather than on the
    // button the keyboard focused: from a change of picture until the
    // keyboard's focus next moves, and whenever no button has it.
    bool pictureHasFocus() const { return pictureHasFocus_ || !keyboard_.focus(); }

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload(std::int16_t &Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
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
    // The form's key table, tried before the common rows (Keyboard), the
    // array its rows' buttons are in, and its key actions.
    virtual std::span<const KeyBinding> keyBindings() const { return {}; }
    virtual ControlArray *keyButtonArray() { return nullptr; }
    virtual void keyAction(std::int16_t action) { (void)action; }
    // The button a notch of the wheel stands for here.
    virtual std::optional<ButtonRef> wheelButton(bool down)
    {
        (void)down;
        return std::nullopt;
    }
    // The window went to a screen of another scale: the persistent surface was
    // made afresh, blank, at the new scale, and the form draws what it showed.
    // It must not yield or repaint.
    virtual void surfaceRescaled() {}

private:
    // The form's own parts: they register with it, report changes to it,
    // and the input sources call its handlers.
    friend class ControlArray;
    friend class PictureControl;
    friend class Timer;
    friend class FormWindow;
    friend class MouseInput;
    friend class Keyboard;
    friend class Runtime;

    void load();
    void finishUnload();
    // End: the window goes without Form_Unload.
    void tearDown();
    void closeBox();

    void addArray(ControlArray *array) { arrays_.push_back(array); }
    void addTimer(Timer *timer) { timers_.push_back(timer); }
    void invalidate(const QRect &rect);
    void controlDisabled(const PictureControl &control) { mouse_.controlDisabled(control); }
    std::optional<ButtonRef> keyButton(std::int16_t index);
    // A release on a control, and a key's action: both may run an action
    // that yields, and are counted while they run.
    void controlUp(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X, float Y);
    void runKeyAction(std::int16_t action);

    void paint(QPainter &painter, const QRect &rect);
    void keyPress(const QKeyEvent &event);
    void keyRelease(const QKeyEvent &event);
    void wheel(const QWheelEvent &event);
    void focusMoved();
    void releaseQtGrab();
    void frameKnown();
    // Follows the window's screen: pictures and surface for its scale.
    void followScreenScale();

    Runtime &runtime_;
    const defs::ScreenDef &def_;
    std::unique_ptr<FormWindow> window_;
    std::vector<ControlArray *> arrays_;
    std::vector<Timer *> timers_;
    FormCanvas canvas_;
    MouseInput mouse_{*this};
    Keyboard keyboard_{*this};
    WindowFrame frame_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    std::uint64_t generation_ = 0;
    int acting_ = 0; // actions of this load running

    MousePointer pointer_ = MousePointer::Default;
    QString pictureName_;
    QString pictureDescription_;
    bool pictureHasFocus_ = true;
};

} // namespace quilox
