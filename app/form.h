#pragma once

// A form: one top-level window with its controls and handlers, loaded when
// shown and unloaded when left, one instance for the whole run.

#include "screen_definitions.h"

#include "app/keyboard.h"
#include "app/picture_control.h"
#include "app/runtime.h"

#include <QPointF>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace quilox {

class FormWindow;

enum class ShowMode { Modeless, Modal };

// The timer control: Interval in milliseconds, Enabled, and its Timer event.
class Timer {
public:
    explicit Timer(Form &form);
    void setInterval(int milliseconds);
    int interval() const { return intervalMs_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    // Runs one tick now, as the clock would.
    void tick();

    void stop();
    bool running() const { return timer_.isActive(); }

private:
    void apply();

    Form &form_;
    QTimer timer_;
    std::function<void()> handler_;
    int intervalMs_ = 0;
    bool enabled_ = true;
};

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

    QString caption() const;

    // Geometry in pixels: the outer size includes the frame.
    QSize outerSize() const;
    QSize clientSize() const;
    void setOuterSize(QSize outer);
    void Move(QPointF topLeft);
    QPoint position() const;
    // Gives the window a 600 × 420 client area and centres it on the screen.
    void FitClientArea();

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const { return pointer_; }

    // Device pixels per logical pixel of the screen the form's pictures and
    // surfaces are made for: its window's screen.
    qreal devicePixelRatio() const { return devicePixelRatio_; }

    // The persistent drawing surface (AutoRedraw forms only).
    Surface &hDC() { return surface_; }
    const Surface &hDC() const { return surface_; }

    // Whether the form takes mouse input now: loaded, not loading or leaving.
    bool acceptsInput() const;

    // For tests and the window: the Qt window behind this form.
    FormWindow &window() { return *window_; }
    // The control that holds the pointer capture, if any.
    const PictureControl *captureHolder() const;

    // The keyboard focus among the picture buttons, and clicks from keys,
    // the wheel and screen readers.
    Keyboard &keyboard() { return keyboard_; }
    const Keyboard &keyboard() const { return keyboard_; }

    // What the window's picture shows, in words, for screen readers: a name
    // and the text in reading order. Setting it announces the change.
    void setPictureText(const QString &name, const QString &description);
    const QString &pictureName() const { return pictureName_; }
    const QString &pictureDescription() const { return pictureDescription_; }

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
    // The button a key (a Qt::Key) or a notch of the wheel stands for here.
    virtual std::optional<ButtonRef> keyButton(int key)
    {
        (void)key;
        return std::nullopt;
    }
    virtual std::optional<ButtonRef> wheelButton(bool down)
    {
        (void)down;
        return std::nullopt;
    }
    // Whether the arrow keys move the focus, where they name no button.
    virtual bool arrowsMoveFocus() const { return false; }
    // The window went to a screen of another scale: the persistent surface was
    // made afresh, blank, at the new scale, and the form draws what it showed.
    // It must not yield or repaint.
    virtual void surfaceRescaled() {}

private:
    friend class ControlArray;
    friend class PictureControl;
    friend class Timer;
    friend class FormWindow;
    friend class Runtime;
    friend class Keyboard;

    struct Capture {
        ControlArray *array;
        std::int16_t index;
    };

    void load();
    void finishUnload();
    // End: the window goes without Form_Unload.
    void tearDown();
    void closeBox();

    void addArray(ControlArray *array) { arrays_.push_back(array); }
    void addTimer(Timer *timer) { timers_.push_back(timer); }
    void invalidate(const QRect &rect);
    void controlDisabled(const PictureControl &control);

    PictureControl *controlAt(QPointF pos, ControlArray **array);
    void paint(QPainter &painter, const QRect &rect);
    void mousePress(const QMouseEvent &event);
    void mouseMove(const QMouseEvent &event);
    void mouseRelease(const QMouseEvent &event);
    void keyPress(const QKeyEvent &event);
    void keyRelease(const QKeyEvent &event);
    void wheel(const QWheelEvent &event);
    void paintFocus(QPainter &painter, const QRect &rect) const;
    void focusMoved();
    void updateCursor(QPointF pos);
    void releaseQtGrab();
    void frameKnown();
    // Follows the window's screen: pictures and surface for its scale.
    void followScreenScale();
    qreal screenScale() const;
    QImage blankSurface() const;
    // The frame around the window as the window manager drew it; zero
    // while the window is hidden or not framed yet.
    QSize shownFrame() const;

    Runtime &runtime_;
    const defs::ScreenDef &def_;
    std::unique_ptr<FormWindow> window_;
    std::vector<ControlArray *> arrays_;
    std::vector<Timer *> timers_;
    QImage background_;
    Surface surface_;
    QRegion pending_;
    std::optional<Capture> capture_;
    bool formPressed_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    QSize fitFrame_; // the frame size the last fit assumed
    qreal devicePixelRatio_ = 1;
    const QCursor *cursorKey_ = nullptr;
    std::uint64_t generation_ = 0;
    MousePointer pointer_ = MousePointer::Default;
    QPointF lastPointer_{-1, -1};
    Keyboard keyboard_{*this};
    QString pictureName_;
    QString pictureDescription_;
};

} // namespace quilox
