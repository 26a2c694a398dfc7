#include "screens/page_viewer.h"

#include "screens/drawn_names.h"
#include "screens/picture_button.h"

#include "formkit/picture_text.h"
#include "screens/quit_question.h"

#include <array>

namespace quilox {

using defs::ViewerButton;

namespace {

constexpr std::int16_t Buffer = 0;

} // namespace

PageViewer::PageViewer(Runtime &runtime, Navigation &navigation, defs::Section section)
    : PictureButtonScreen(runtime, defs::ViewerScreen),
      Picture1(*this, "Picture1", std::span<const defs::ControlDef>(&defs::ViewerPageBuffer, 1)),
      Picture2(*this, "Picture2", defs::ViewerButtons),
      Picture3(*this, "Picture3", defs::sectionDef(section).pageControls), navigation_(navigation),
      section_(section)
{}

void PageViewer::Form_Load()
{
    navigation_.NextScreen = NextScreenCode::Menu;
    // Before the fit: a zoom it steps down redraws the surface from the page
    // that shows, which must be this visit's, not the last one's.
    CurrentPage = FirstPage;
    drawnPageShown_ = false;
    FitClientArea();
    for (const ViewerButton b :
         {ViewerButton::Menu, ViewerButton::Back, ViewerButton::Next, ViewerButton::Quit})
        Picture2[defs::index(b)].move(defs::viewerButton(b).loadPosPx);
    if (!LoadPage(CurrentPage))
        return;
    if (!TurnPage(Effect::RevealWhole))
        return;
    runtime().setScreenMousePointer(MousePointer::Default);
}

void PageViewer::Form_Unload(std::int16_t &Cancel)
{
    navigation_.viewerUnloading(Cancel);
}

// The page is read after the first yield, through the reference: a click
// dispatched there may have moved CurrentPage on, and the buffer must hold the
// page that will show. Taking it by value would leave a fast double click on
// the page between (test_screens' fastDoubleClickOnNext fails then).
bool PageViewer::LoadPage(const std::int16_t &page)
{
    if (!DoEvents())
        return false;
    Picture1[Buffer].setPicture(Picture3[static_cast<std::int16_t>(page - 1)]);
    drawnPageShown_ = false;
    // Before a wipe the surface shares the pixels of the page it shows; the
    // pages that will not be kept go, so that the wipe writes into pixels of
    // its own without copying them first.
    keepPictures({&Picture3, std::int16_t(page - 1), KeepPolicy::None, &Picture1[Buffer]});
    return DoEvents();
}

bool PageViewer::copyStrip(int x, int width)
{
    return BitBlt(hDC(), x, 0, width, defs::ClientHeightPx, Picture1[Buffer].hDC(), x, 0, SRCCOPY);
}

// One strip per pass, from firstX on by step, each shown and yielded at once.
bool PageViewer::wipe(std::int32_t firstX, std::int32_t step)
{
    for (std::int32_t x = firstX; x >= 0 && x < defs::ClientWidthPx; x += step) {
        copyStrip(x, StripWidthPx);
        Refresh();
        if (!DoEvents())
            return false;
    }
    return true;
}

bool PageViewer::TurnPage(Effect effect)
{
    for (PictureControl &button : Picture2) {
        button.setVisible(true);
        button.setEnabled(false);
    }
    setMousePointer(MousePointer::Hourglass);
    switch (effect) {
    case Effect::RevealWhole:
        copyStrip(0, defs::ClientWidthPx);
        Refresh();
        break;
    case Effect::RevealFromLeft:
        if (!wipe(0, StripWidthPx))
            return false;
        break;
    case Effect::RevealFromRight:
        if (!wipe(defs::ClientWidthPx - StripWidthPx, -StripWidthPx))
            return false;
        break;
    }
    setMousePointer(MousePointer::Default);
    ShowTurnButtons();
    for (PictureControl &button : Picture2)
        button.setEnabled(true);
    describePage();
    keepPageAhead();
    return true;
}

// Where pictures are drawn at the device size, a page is tens of MiB: the
// viewer keeps the page that Next will show, drawn ahead so that Next wipes in
// a drawn page at once, and the page that shows only until its drawing is in
// the surface, which then holds it alone. Back makes its page again, the
// scaled picture first.
KeepPolicy PageViewer::settledPolicy()
{
    const std::int16_t shown = CurrentPage - 1;
    return {&Picture3, drawnPageShown_ ? KeepPolicy::None : shown,
            CurrentPage < LastPage ? std::int16_t(shown + 1) : KeepPolicy::None, &Picture1[Buffer]};
}

void PageViewer::keepPageAhead()
{
    if (Picture3[std::int16_t(CurrentPage - 1)].isDrawn())
        drawnPageShown_ = true;
    keepPictures(settledPolicy());
}

// What a screen reader calls a page: the section as its menu entry reads, an
// ideographic space, then which page of how many (キャラクター紹介　1／4ページ;
// in English, "Character, page 1 of 4").
void PageViewer::describePage()
{
    const defs::SectionDef &section = defs::sectionDef(section_);
    const QString sectionName = drawnButtonName(defs::menuButton(section.entry).picture);
    setPictureText(tr("%1\u3000%2／%3ページ").arg(sectionName).arg(CurrentPage).arg(LastPage),
                   pictureText(section.pages[CurrentPage - 1]));
}

void PageViewer::redrawSurface(SurfaceChange change)
{
    if (change == SurfaceChange::Rescaled)
        drawnPageShown_ = false;
    // Otherwise, once the surface holds the drawn page, a drawing that comes
    // is of the page ahead, and the surface stays as it is.
    if (!drawnPageShown_) {
        Picture1[Buffer].setPicture(Picture3[std::int16_t(CurrentPage - 1)]);
        copyStrip(0, defs::ClientWidthPx);
    }
    keepPageAhead();
}

// Back shows unless on the first page, Next unless on the last; where one is
// hidden, the page's greyed face shows.
void PageViewer::ShowTurnButtons()
{
    Picture2[defs::index(ViewerButton::Back)].setVisible(CurrentPage != FirstPage);
    Picture2[defs::index(ViewerButton::Next)].setVisible(CurrentPage != LastPage);
}

void PageViewer::ResetButtons()
{
    if (!Picture2[defs::index(ViewerButton::Menu)].enabled())
        return;
    Picture2[defs::index(ViewerButton::Menu)].setVisible(true);
    ShowTurnButtons();
    Picture2[defs::index(ViewerButton::Quit)].setVisible(true);
}

void PageViewer::Form_MouseMove(std::int16_t, std::int16_t, float, float)
{
    ResetButtons();
}

namespace {

constexpr KeyBinding pressing(int key, ViewerButton button)
{
    return KeyBinding::pressing(key, defs::index(button));
}

} // namespace

// Space presses the button the focus ring shows on; without a ring it is Next.
std::span<const KeyBinding> PageViewer::keyBindings() const
{
    static const std::array ViewerKeys{
        pressing(Qt::Key_Right, ViewerButton::Next),
        pressing(Qt::Key_Down, ViewerButton::Next),
        pressing(Qt::Key_PageDown, ViewerButton::Next),
        KeyBinding{Qt::Key_Space, KeyDoes::PressFocused},
        pressing(Qt::Key_Space, ViewerButton::Next),
        pressing(Qt::Key_Left, ViewerButton::Back),
        pressing(Qt::Key_Up, ViewerButton::Back),
        pressing(Qt::Key_PageUp, ViewerButton::Back),
        pressing(Qt::Key_Backspace, ViewerButton::Back),
        pressing(Qt::Key_Escape, ViewerButton::Menu),
        KeyBinding::acting(Qt::Key_Home, &PageViewer::firstPage,
                           QT_TRANSLATE_NOOP("KeyWords", "最初のページ")),
        KeyBinding::acting(Qt::Key_End, &PageViewer::lastPage,
                           QT_TRANSLATE_NOOP("KeyWords", "最後のページ")),
    };
    return ViewerKeys;
}

void PageViewer::turnTo(std::int16_t page)
{
    if (page == CurrentPage)
        return;
    const Effect effect = page < CurrentPage ? Effect::RevealFromLeft : Effect::RevealFromRight;
    CurrentPage = page;
    if (LoadPage(CurrentPage))
        TurnPage(effect);
}

std::optional<ButtonRef> PageViewer::wheelButton(bool down)
{
    return ButtonRef{&Picture2, defs::index(down ? ViewerButton::Next : ViewerButton::Back)};
}

// The page follows the finger: swept to the left, the next page comes in from
// the right, as Next's wipe shows it. Through the keys' gate, so nothing in a
// wipe, and nothing where the button is greyed.
void PageViewer::Form_Swipe(Swipe swipe)
{
    act(ButtonRef{&Picture2, defs::index(swipe == Swipe::RightToLeft ? ViewerButton::Next
                                                                     : ViewerButton::Back)});
}

void PageViewer::click(std::int16_t Index)
{
    switch (static_cast<ViewerButton>(Index)) {
    case ViewerButton::Menu:
        navigation_.NextScreen = NextScreenCode::Menu;
        Unload();
        break;
    case ViewerButton::Back:
        CurrentPage = std::max<std::int16_t>(FirstPage, CurrentPage - 1);
        if (LoadPage(CurrentPage))
            TurnPage(Effect::RevealFromLeft);
        break;
    case ViewerButton::Next:
        CurrentPage = std::min<std::int16_t>(LastPage, CurrentPage + 1);
        if (LoadPage(CurrentPage))
            TurnPage(Effect::RevealFromRight);
        break;
    case ViewerButton::Quit:
        if (askToQuit(*this) == msgbox::Yes) {
            navigation_.NextScreen = NextScreenCode::AskToQuit;
            Unload();
        }
        break;
    }
}

} // namespace quilox
