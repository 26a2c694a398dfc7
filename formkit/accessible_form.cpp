#include "formkit/accessible_form.h"

#include "formkit/form_window.h"
#include "formkit/picture_control.h"
#include "formkit/screen_reader_face.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quilox::accessibility {

namespace {

class FormAccessible;

// A leaf of a form's tree: no QObject of its own and no children; the form
// answers for its window.
class ChildAccessible : public QAccessibleInterface {
public:
    explicit ChildAccessible(FormAccessible &parent) : parent_(parent) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    FormAccessible &parent_;
};

// The picture that fills the window: the page, the menu or the splash. Each
// picture the window shows is an object of its own, named and described for
// good: Orca speaks changes only of the object with the focus, and drops the
// name changes Qt 6.4 sends, so a new page is spoken when the focus comes to
// its new object.
class PictureAccessible final : public ChildAccessible {
public:
    PictureAccessible(FormAccessible &parent, const QString &name, const QString &description)
        : ChildAccessible(parent), name_(name), description_(description)
    {}

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override;

    bool shows(const QString &name, const QString &description) const
    {
        return name == name_ && description == description_;
    }

private:
    QString name_;
    QString description_;
};

// A key as GTK's accelerators name it (the X keysym's name), which AT-SPI
// clients parse and speak in the desktop's words.
QString acceleratorName(int key)
{
    switch (key) {
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_PageUp:
        return QStringLiteral("Page_Up");
    case Qt::Key_PageDown:
        return QStringLiteral("Page_Down");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Space:
        return QStringLiteral("space");
    case Qt::Key_Backspace:
        return QStringLiteral("BackSpace");
    case Qt::Key_Return:
        return QStringLiteral("Return");
    default:
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(key)).toLower();
        // Digits, F1 to F35, Home and End: Qt's names are the keysyms'.
        return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

// A picture button, named by its lettering.
class ButtonAccessible final : public ChildAccessible, public QAccessibleActionInterface {
public:
    ButtonAccessible(FormAccessible &parent, ButtonRef button)
        : ChildAccessible(parent), button_(button)
    {}

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    ButtonRef button() const { return button_; }
    // The state last announced, to announce only changes.
    QAccessible::State announced;

private:
    ButtonRef button_;
};

// What the window tells in passing, such as full screen coming: screen
// readers speak a notification as it shows. It stays showing until the next,
// which shows afresh; it is no child of the window, so that no one reads it
// again while going through the window.
class NoticeAccessible final : public ChildAccessible {
public:
    using ChildAccessible::ChildAccessible;

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? words_ : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !showing_;
        return s;
    }

    bool showing() const { return showing_; }
    void show(const QString &words)
    {
        words_ = words;
        showing_ = true;
    }
    void hide() { showing_ = false; }

private:
    QString words_;
    bool showing_ = false;
};

class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow *window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~FormAccessible() override
    {
        for (QAccessibleInterface *child : owned_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
        for (PictureAccessible *p : {picture_, retired_})
            if (p)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p));
        if (notice_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(notice_));
    }
    FormAccessible(const FormAccessible &) = delete;
    FormAccessible &operator=(const FormAccessible &) = delete;

    FormWindow &formWindow() const { return *static_cast<FormWindow *>(widget()); }
    ScreenReaderFace &face() const { return formWindow().screenReaderFace(); }

    // The picture, then the buttons in reading order; nothing while the form
    // is not loaded.
    int childCount() const override
    {
        return face().isLoaded() ? 1 + int(face().buttons().size()) : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index == 0)
            return picture();
        return button(face().buttons()[std::size_t(index - 1)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = childCount(); i-- > 1;) {
            QAccessibleInterface *c = child(i);
            if (!c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return childCount() > 0 && picture()->rect().contains(x, y) ? picture() : nullptr;
    }
    // The button the keyboard focused, until a new picture shows: then the
    // picture, so that a page turned from a focused button is spoken too.
    QAccessibleInterface *focusChild() const override
    {
        if (!face().isLoaded())
            return QAccessibleWidget::focusChild();
        if (face().pictureHasFocus())
            return picture();
        return button(*face().focusedButton());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!face().isLoaded() || !widget()->isVisible())
            s.invisible = true;
        return s;
    }

    // The object of the picture the form shows now, made when its words
    // changed. The one it replaces still answers until the next change, for
    // a screen reader that is still working through the events about it.
    PictureAccessible *picture() const
    {
        const ScreenReaderFace &f = face();
        if (!picture_ || !picture_->shows(f.pictureName(), f.pictureDescription())) {
            if (retired_)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(retired_));
            retired_ = picture_;
            picture_ = new PictureAccessible(const_cast<FormAccessible &>(*this), f.pictureName(),
                                             f.pictureDescription());
            QAccessible::registerAccessibleInterface(picture_);
        }
        return picture_;
    }
    // The picture object as it stands, without following a change of words.
    PictureAccessible *lastPicture() const { return picture_; }
    bool isPicture(const PictureAccessible *p) const { return p == picture_; }

    NoticeAccessible &notice() const
    {
        if (!notice_) {
            notice_ = new NoticeAccessible(const_cast<FormAccessible &>(*this));
            QAccessible::registerAccessibleInterface(notice_);
        }
        return *notice_;
    }

    ButtonAccessible *button(ButtonRef ref) const
    {
        ButtonAccessible *&found = buttons_[&ref.control()];
        if (!found) {
            found = new ButtonAccessible(const_cast<FormAccessible &>(*this), ref);
            // The cache owns what it has an id for; we delete them with the window's.
            QAccessible::registerAccessibleInterface(found);
            owned_.push_back(found);
        }
        return found;
    }

private:
    mutable PictureAccessible *picture_ = nullptr;
    mutable PictureAccessible *retired_ = nullptr;
    mutable NoticeAccessible *notice_ = nullptr;
    mutable std::map<const PictureControl *, ButtonAccessible *> buttons_;
    mutable std::vector<QAccessibleInterface *> owned_;
};

QWindow *ChildAccessible::window() const
{
    return parent_.window();
}

QAccessibleInterface *ChildAccessible::parent() const
{
    return &parent_;
}

QString PictureAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return name_;
    case QAccessible::Description:
        return description_;
    default:
        return {};
    }
}

QRect PictureAccessible::rect() const
{
    const QWidget &w = parent_.formWindow();
    const QRect picture = parent_.face().pictureToWindow(QRect(QPoint(0, 0), defs::ClientSizePx));
    return {w.mapToGlobal(picture.topLeft()), picture.size()};
}

QAccessible::State PictureAccessible::state() const
{
    const FormWindow &window = parent_.formWindow();
    QAccessible::State s;
    s.readOnly = true;
    s.focusable = true;
    s.invisible = !parent_.isPicture(this) || !parent_.face().isLoaded() || !window.isVisible();
    s.focused = !s.invisible && window.isActiveWindow() && parent_.focusChild() == this;
    return s;
}

QString ButtonAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    return parent_.face().buttonName(button_.control());
}

QRect ButtonAccessible::rect() const
{
    const QRect geometry = parent_.face().pictureToWindow(button_.control().geometry());
    return {parent_.formWindow().mapToGlobal(geometry.topLeft()), geometry.size()};
}

QAccessible::State ButtonAccessible::state() const
{
    const PictureControl &control = button_.control();
    const ScreenReaderFace &face = parent_.face();
    const bool held = face.isDown(button_);
    QAccessible::State s;
    s.focusable = true;
    s.focused = face.focusedButton() == button_ && !face.pictureHasFocus();
    s.invisible = !face.isLoaded() || !parent_.formWindow().isVisible();
    s.pressed = !control.visible() && held;
    // Hidden and not held down, a button leaves the artwork's greyed face
    // showing in its place.
    s.disabled = !control.enabled() || (!control.visible() && !held);
    return s;
}

// Later, from the event loop: a click may turn a page or ask a question, and
// the screen reader's call must not wait for either.
void ButtonAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction())
        return;
    FormWindow &window = parent_.formWindow();
    const ButtonRef button = button_;
    QTimer::singleShot(0, &window, [&window, button] { window.screenReaderFace().act(button); });
}

// AT-SPI clients read an action's key binding as "mnemonic;path;accelerator",
// the accelerator in GTK's notation, and Qt's bridge joins this list with ';'.
// The picture buttons have no mnemonic and no menu path: the first key of the
// button's rows is their accelerator, the one Orca speaks after the role.
QStringList ButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName != pressAction())
        return {};
    const std::vector<int> keys = parent_.face().keysFor(button_);
    if (keys.empty())
        return {};
    return {QString(), QString(), acceleratorName(keys.front())};
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<FormWindow *>(object))
        return new FormAccessible(window);
    return nullptr;
}

// The window's interface, while anyone listens (a screen reader, or a test
// through the runtime); otherwise null, and no event is worth making.
FormAccessible *listeningForm(FormWindow &window)
{
    if (!QAccessible::isActive() && !window.screenReaderFace().accessibilityObserver())
        return nullptr;
    return dynamic_cast<FormAccessible *>(QAccessible::queryAccessibleInterface(&window));
}

void deliver(FormWindow &window, QAccessibleEvent &event)
{
    if (const auto &observer = window.screenReaderFace().accessibilityObserver())
        observer(event);
    QAccessible::updateAccessibility(&event);
}

void send(FormWindow &window, QAccessibleInterface *iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    deliver(window, event);
}

} // namespace

void install()
{
    QAccessible::installFactory(&factory);
}

void formShown(FormWindow &window)
{
    FormAccessible *form = listeningForm(window);
    if (!form)
        return;
    QAccessible::State shown;
    shown.invisible = true;
    QAccessibleStateChangeEvent change(form, shown);
    deliver(window, change);
    send(window, form, QAccessible::ObjectShow);
}

// Qt tells of the window's own focus as it activates; the focus within it
// follows, once that is out.
void formActivated(FormWindow &window)
{
    QTimer::singleShot(0, &window, [&window] {
        FormAccessible *form = listeningForm(window);
        if (form && window.screenReaderFace().isLoaded() && window.isActiveWindow())
            send(window, form->focusChild(), QAccessible::Focus);
    });
}

void formHidden(FormWindow &window)
{
    if (FormAccessible *form = listeningForm(window))
        send(window, form, QAccessible::ObjectHide);
}

void pictureChanged(FormWindow &window)
{
    FormAccessible *form = listeningForm(window);
    if (!form)
        return;
    PictureAccessible *before = form->lastPicture();
    PictureAccessible *now = form->picture();
    if (now == before)
        return;
    if (before)
        send(window, before, QAccessible::ObjectDestroyed);
    send(window, now, QAccessible::ObjectCreated);
    if (window.isActiveWindow()) {
        controlsChanged(window);
        send(window, now, QAccessible::Focus);
    }
}

void focusMoved(FormWindow &window)
{
    FormAccessible *form = listeningForm(window);
    if (!form)
        return;
    controlsChanged(window);
    if (const std::optional<ButtonRef> focus = form->face().focusedButton())
        send(window, form->button(*focus), QAccessible::Focus);
}

void announce(FormWindow &window, const QString &words)
{
    FormAccessible *form = listeningForm(window);
    if (!form || words.isEmpty())
        return;
    // Qt's bridge tells of showing by these two events only.
    NoticeAccessible &notice = form->notice();
    if (notice.showing()) {
        notice.hide();
        send(window, &notice, QAccessible::ObjectHide);
    }
    notice.show(words);
    send(window, &notice, QAccessible::ObjectShow);
}

void controlsChanged(FormWindow &window)
{
    FormAccessible *form = listeningForm(window);
    if (!form)
        return;
    for (const ButtonRef &ref : form->face().buttons()) {
        ButtonAccessible *button = form->button(ref);
        const QAccessible::State now = button->state();
        QAccessible::State changed;
        changed.invisible = now.invisible != button->announced.invisible;
        changed.disabled = now.disabled != button->announced.disabled;
        changed.focused = now.focused != button->announced.focused;
        changed.pressed = now.pressed != button->announced.pressed;
        button->announced = now;
        if (changed.invisible || changed.disabled || changed.focused || changed.pressed) {
            QAccessibleStateChangeEvent event(button, changed);
            deliver(window, event);
        }
    }
}

} // namespace quilox::accessibility
