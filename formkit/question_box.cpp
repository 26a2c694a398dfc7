#include "formkit/question_box.h"

#include "formkit/screen_place.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

namespace quilox {

namespace {

// Window managers draw the caption in a title font of their own, often bold
// and larger than the program's: allow for 11 pt bold, the largest of the
// common desktops' defaults. Beside it a title bar holds the window icon and
// up to three buttons (minimize, maximize, close), each at most 32 px with
// its spacing, and the frame edges with the label's padding, 16 px a side.
constexpr qreal TitleFontMinPt = 11;
constexpr int TitleBarButtonSlots = 4;
constexpr int TitleBarButtonPx = 32;
constexpr int TitleBarPaddingPx = 2 * 16;

int titleBarWidthPx(const QString &caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < TitleFontMinPt)
        font.setPointSizeF(TitleFontMinPt);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleBarButtonSlots * TitleBarButtonPx +
           TitleBarPaddingPx;
}

// QMessageBox sizes itself to its layout whenever it is shown, so the width
// the caption needs goes into the layout as a row of its own.
void makeRoomForCaption(QMessageBox &box, const QString &caption)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = titleBarWidthPx(caption) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QuestionBox::QuestionBox(QWidget &owner, const QString &prompt, std::int16_t style,
                         const QString &title, const AnswerWords &words)
    : QMessageBox((style & msgbox::IconMask) == msgbox::Question ? QMessageBox::Question
                                                                 : QMessageBox::NoIcon,
                  title, prompt,
                  (style & msgbox::ButtonMask) == msgbox::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                                : QMessageBox::Ok,
                  &owner),
      yesNo_((style & msgbox::ButtonMask) == msgbox::YesNo), follower_(*this, owner)
{
    makeRoomForCaption(*this, title);
    setWindowModality(Qt::ApplicationModal);
    if (yesNo_) {
        if (!words.yes.isEmpty())
            button(QMessageBox::Yes)->setText(words.yes);
        if (!words.no.isEmpty())
            button(QMessageBox::No)->setText(words.no);
        setDefaultButton((style & msgbox::DefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        setEscapeButton(QMessageBox::No);
    }
}

std::int16_t QuestionBox::answer() const
{
    if (!yesNo_)
        return msgbox::Ok;
    return clickedButton() == button(QMessageBox::Yes) ? msgbox::Yes : msgbox::No;
}

void QuestionBox::comeBack()
{
    if (!isVisible())
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// A window manager that minimizes the box by itself (metacity does) leaves a
// window that ignores every click, since Qt gives a blocked window no mouse
// input at all: the box comes straight back. Minimized together with its
// owner (openbox does that) it stays down.
void QuestionBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    const QWidget *owner = parentWidget();
    if (event->type() == QEvent::WindowStateChange && isMinimized() && owner &&
        owner->isVisible() && !owner->isMinimized())
        QTimer::singleShot(0, this, &QuestionBox::comeBack);
}

void QuestionBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // takes its final size
    const QWidget *owner = parentWidget();
    if (!owner || !owner->isVisible())
        return;
    centreOverOwner(*this, *owner);
}

} // namespace quilox
