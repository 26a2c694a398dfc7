#include "formkit/form.h"

#include "formkit/accessible_form.h"
#include "formkit/form_window.h"
#include "formkit/picture_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace quilox {

Form::Form(Runtime &runtime, const defs::ScreenDef &def)
    : runtime_(runtime), def_(def),
      window_(std::make_unique<FormWindow>(static_cast<ScreenReaderFace &>(*this),
                                           static_cast<FormWindow::Host &>(*this),
                                           def.minimizeBox)),
      canvas_(*this, def), view_(*window_, runtime, *this),
      pictures_(runtime.pictureDrawer(), canvas_, arrays_, *this)
{
    accessibility::install();
    window_->setWindowTitle(defs::Caption.toString());
    window_->setWindowIcon(runtime_.windowIcon());
    view_.frame().setClientSize(defs::ClientSizePx);
    runtime_.registerForm(*this);
}

Form::~Form()
{
    // The screen's arrays and timers have gone with the screen; the key list,
    // closing, unblocks the window, which would look at them.
    arrays_.clear();
    timers_.clear();
    keyList_.reset();
    runtime_.unregisterForm(*this);
}

void Form::Show(ShowMode mode)
{
    if (runtime_.ended())
        return;
    if (!loaded_) {
        load();
        if (runtime_.ended() || !loaded_)
            return;
    }
    if (mode == ShowMode::Modal && !window_->isVisible())
        window_->setWindowModality(Qt::ApplicationModal);
    // A window kept up from the hand-over goes as this one comes, with no
    // event between: kept up while this one shows, the splash, which is
    // modal, would block it.
    runtime_.formShowing(*this);
    window_->show();
    window_->activateWindow();
    // In full screen, a still pointer hides over the new window too.
    mouse_.pointerActive();
    accessibility::formShown(*window_);
    runWaitingViewKeys();
    if (mode == ShowMode::Modal) {
        const auto generation = generation_;
        runtime_.runLoopUntil([this, generation] { return generation_ != generation; });
    }
}

void Form::Unload()
{
    if (!loaded_ || unloading_ || runtime_.ended())
        return;
    unloading_ = true;
    mouse_.releaseCapture();
    const auto generation = generation_;
    std::int16_t cancel = 0;
    Form_Unload(cancel);
    if (runtime_.ended() || generation != generation_)
        return;
    unloading_ = false;
    if (cancel != 0) {
        if (pictures_.unloadCancelled()) {
            if (def_.autoRedraw)
                redrawSurface(SurfaceChange::Rescaled);
            window_->update();
        }
        return;
    }
    finishUnload();
    runtime_.formUnloaded();
}

bool Form::DoEvents()
{
    const auto generation = generation_;
    const bool running = runtime_.doEvents();
    return running && loaded_ && generation == generation_;
}

void Form::Refresh()
{
    if (!loaded_)
        return;
    canvas_.repaintPending(*window_);
}

bool Form::isVisible() const
{
    return window_->isVisible();
}

QString Form::caption() const
{
    return window_->windowTitle();
}

void Form::windowResized()
{
    view_.windowResized();
    mouse_.windowResized();
}

bool Form::runViewAction(ViewAction action)
{
    if (action != ViewAction::ShowKeys)
        return view_.act(action);
    showKeyList();
    return true;
}

std::vector<KeyListRow> Form::keyListRows()
{
    std::vector<KeyListRow> rows;
    const bool hasButtons = !buttons().empty();
    for (const std::span<const KeyBinding> table :
         {Keyboard::viewBindings(), keyBindings(), Keyboard::commonBindings()}) {
        for (const KeyBinding &row : table) {
            const bool needsButtons = row.does == KeyDoes::PressFocused ||
                                      row.does == KeyDoes::FocusNext ||
                                      row.does == KeyDoes::FocusPrevious;
            if (needsButtons && !hasButtons)
                continue;
            const QString meaning = keyMeaning(row);
            if (meaning.isEmpty())
                continue;
            const QString name = keyCapName(row);
            const auto same = std::find_if(rows.begin(), rows.end(), [&](const KeyListRow &r) {
                return r.meaning == meaning;
            });
            if (same == rows.end())
                rows.push_back({name, meaning});
            else if (!same->keys.split(u' ').contains(name))
                same->keys += u' ' + name;
        }
    }
    return rows;
}

const KeyListWindow *Form::keyList() const
{
    return keyList_ && keyList_->isVisible() ? keyList_.get() : nullptr;
}

void Form::showKeyList()
{
    keyList_ = std::make_unique<KeyListWindow>(*window_, runtime_.heldKeys(), keyListWords(),
                                               keyListRows());
    keyList_->show();
}

void Form::setMousePointer(MousePointer pointer)
{
    pointer_ = pointer;
    mouse_.updateCursor();
}

bool Form::acceptsInput() const
{
    return loaded_ && !loading_ && !unloading_ && !runtime_.ended();
}

bool Form::takesKeys() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return settled() && (!modal || modal == window_.get());
}

void Form::load()
{
    runtime_.formLoading(*this);
    loaded_ = true;
    pictures_.formLoads();
    loading_ = true;
    ++generation_;
    // The screen and full screen before the pictures are made, so they are
    // made once.
    view_.load();
    toldFullScreen_ = view_.isFullScreen();
    canvas_.load();
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.loadState();
    pointer_ = MousePointer::Default;
    acting_ = 0;
    keyboard_.reset();
    focus_.reset();
    const auto generation = generation_;
    Form_Load();
    if (generation != generation_)
        return;
    loading_ = false;
    pictures_.takeWaiting();
}

// A form that hands over loads the next one inside its Form_Unload. Its
// window keeps what it last showed on the screen until the next one shows, as
// an unloaded window kept up in full screen does (no repaint is asked of it).
void Form::givePicturesBack()
{
    if (unloading_)
        pictures_.giveBack();
}

void Form::finishUnload()
{
    keyList_.reset();
    for (Timer *timer : timers_)
        timer->stop();
    mouse_.releaseCapture();
    releaseQtGrab();
    const bool keepUp = view_.isFullScreen() && window_->isVisible() && !runtime_.ended() &&
                        !runtime_.anotherFormShows(*this);
    if (keepUp)
        runtime_.keepUntilNextShown(*this);
    else
        hideWindow();
    window_->setWindowModality(Qt::NonModal);
    for (ControlArray *array : arrays_)
        for (PictureControl &control : *array)
            control.unloadState();
    canvas_.unload();
    pointer_ = MousePointer::Default;
    mouse_.unsetCursor();
    loaded_ = false;
    loading_ = false;
    unloading_ = false;
    acting_ = 0;
    pictures_.formUnloaded();
    ++generation_;
    runtime_.wakeLoops();
}

void Form::hideWindow()
{
    window_->hide();
    accessibility::formHidden(*window_);
    window_->releaseNativeWindow();
    // The window keeps the state it had without a native window, and asked
    // for the same state at the next load Qt would not ask the window
    // manager for it: a second full-screen window opened windowed.
    view_.frame().resetState();
}

void Form::tearDown()
{
    if (loaded_)
        finishUnload();
}

void Form::windowActivated()
{
    runtime_.blockedWindowActivated();
    // The focus within the window is told again.
    accessibility::formActivated(*window_);
}

void Form::closeRequested()
{
    if (acceptsInput())
        Unload();
}

void Form::invalidate(const QRect &rect)
{
    if (!loaded_ || rect.isEmpty())
        return;
    canvas_.invalidate(rect);
    updateWindow(focus_.repaintArea(rect));
    focus_.areaChanged(rect);
    accessibility::controlsChanged(*window_);
    mouse_.updateCursor();
}

void Form::updateWindow(const QRect &rect)
{
    window_->update(canvas_.toWindow(rect));
}

void Form::paint(QPainter &painter, const QRect &rect)
{
    canvas_.paintAround(painter, rect);
    const QRect area = canvas_.toPicture(rect);
    painter.translate(canvas_.origin());
    canvas_.paint(painter, area);
    if (!loaded_)
        return;
    painter.scale(canvas_.scale(), canvas_.scale());
    focus_.paint(painter, area);
}

QWidget &Form::widget() const
{
    return *window_;
}

std::vector<ButtonRef> Form::buttons() const
{
    std::vector<ButtonRef> found;
    if (!loaded_)
        return found;
    for (ControlArray *array : arrays_)
        for (std::int16_t i = 0; i < array->count(); ++i) {
            const PictureControl &control = (*array)[i];
            if (control.mousePointer() == MousePointer::Custom && control.hasPicture())
                found.push_back({array, i});
        }
    std::stable_sort(found.begin(), found.end(), [](const ButtonRef &a, const ButtonRef &b) {
        return FocusChain::readsBefore(a.control().geometry(), b.control().geometry());
    });
    return found;
}

bool Form::isDown(ButtonRef button) const
{
    return keyboard_.held() == button || mouse_.captureHolder() == &button.control();
}

void Form::releaseQtGrab()
{
    if (QWidget::mouseGrabber() == window_.get())
        window_->releaseMouse();
}

void Form::viewScaleChanged()
{
    const DevicePictures::Rescaled rescaled = pictures_.rescale(view_.devicePixelRatio());
    if (rescaled == DevicePictures::Rescaled::GaveBack)
        return;
    if (rescaled == DevicePictures::Rescaled::Yes && def_.autoRedraw)
        redrawSurface(SurfaceChange::Rescaled);
    // Going full screen, the window paints once the window system has given
    // it the screen. The drawings wait for that frame as for any other: on
    // a machine of two cores a drawing thread already at work delays the
    // first frame at the new size by a third and brings the drawn page no
    // sooner.
    view_.repaintForScale();
}

void Form::viewStateChanged()
{
    mouse_.pointerActive();
    const bool fullScreen = view_.isFullScreen();
    if (!loaded_ || std::exchange(toldFullScreen_, fullScreen) == fullScreen)
        return;
    accessibility::announce(*window_, viewWords(fullScreen));
}

bool Form::settled() const
{
    return acceptsInput() && acting_ == 0;
}

void Form::hiddenPictureDrawn()
{
    if (def_.autoRedraw)
        redrawSurface(SurfaceChange::HiddenPictureDrawn);
}

QString Form::buttonWords(const char *picture) const
{
    return pictureText(picture).trimmed();
}

void Form::setPictureText(const QString &name, const QString &description)
{
    pictureName_ = name;
    pictureDescription_ = description;
    pictureHasFocus_ = true;
    accessibility::pictureChanged(*window_);
}

void Form::keyPressed(const QKeyEvent &event)
{
    const quint32 physical = HeldKeys::physicalKey(event);
    HeldKeys &held = runtime_.heldKeys();
    const HeldKeys::Owner self{this, generation_};
    const bool fresh = held.press(physical, event.timestamp(), event.isAutoRepeat(), self);
    if (!takesKeys()) {
        // Busy or handing over: full screen and zoom wait for the window
        // that takes keys next. A repeat is no new press.
        if (fresh && !settled() && !runtime_.ended() && window_->isVisible())
            if (const std::optional<ViewAction> action = Keyboard::waitingViewAction(
                    event.key(), int(event.modifiers()), view_.isFullScreen()))
                runtime_.waitingViewKeys().add(*action, physical);
        return;
    }
    // A key counts only where it went down: held on a viewer, Escape must
    // not go on to ask the menu's question.
    if (!held.ownedBy(physical, self))
        return;
    const bool backwards = event.key() == Qt::Key_Tab && event.modifiers() & Qt::ShiftModifier;
    keyboard_.keyPress(backwards ? int(Qt::Key_Backtab) : event.key(), int(event.modifiers()),
                       physical, fresh);
}

void Form::keyReleased(const QKeyEvent &event)
{
    const quint32 physical = HeldKeys::physicalKey(event);
    runtime_.heldKeys().release(physical, event.timestamp(), event.isAutoRepeat());
    if (acceptsInput())
        keyboard_.keyRelease(physical);
    else
        keyboard_.forget();
}

std::optional<ButtonRef> Form::keyButton(std::int16_t index)
{
    ControlArray *array = keyButtonArray();
    if (!array || index < 0 || index >= array->count())
        return std::nullopt;
    return ButtonRef{array, index};
}

void Form::buttonDown(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    controlMouseDown(*control.array, control.index, Button, Shift, X, Y);
}

void Form::buttonMove(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    controlMouseMove(*control.array, control.index, Button, Shift, X, Y);
}

template <class Action> void Form::runBusy(const Action &action)
{
    const auto generation = generation_;
    ++acting_;
    action();
    if (generation != generation_)
        return;
    --acting_;
    pictures_.takeWaiting();
    runWaitingViewKeys();
}

void Form::runWaitingViewKeys()
{
    WaitingViewKeys &waiting = runtime_.waitingViewKeys();
    if (waiting.empty() || !takesKeys() || !window_->isVisible())
        return;
    for (const WaitingViewKeys::Key &key : waiting.takeAll()) {
        view_.act(key.action);
        keyboard_.spend(key.physicalKey);
    }
}

void Form::buttonUp(ButtonRef control, std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    runBusy([&] { controlMouseUp(*control.array, control.index, Button, Shift, X, Y); });
}

void Form::runKeyAction(KeyAction action)
{
    runBusy([&] { (this->*action)(); });
}

void Form::wheelTurned(const QWheelEvent &event)
{
    keyboard_.wheel(event.angleDelta().y(), int(event.modifiers()));
}

void Form::focusMoved()
{
    if (focus_.focus())
        pictureHasFocus_ = false;
    accessibility::focusMoved(*window_);
}

} // namespace quilox
