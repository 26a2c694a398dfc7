#pragma once

#include "screens/picture_button.h"

#include "formkit/form.h"
#include "screens/navigation.h"

#include <QCoreApplication>

#include <cstdint>

namespace quilox {

// Form2 and Form3, one for each section: its four pages with Menu, Back, Next
// and Quit.
class PageViewer final : public PictureButtonScreen {
    Q_DECLARE_TR_FUNCTIONS(PageViewer)

public:
    enum class Effect : std::int16_t { RevealWhole = 0, RevealFromLeft = 1, RevealFromRight = 2 };

    static constexpr std::int16_t FirstPage = 1;
    static constexpr std::int16_t LastPage = defs::PagesPerSection;
    static constexpr int StripWidthPx = 8;
    static_assert(defs::ClientWidthPx % StripWidthPx == 0,
                  "the strips of a wipe tile the window's width");

    PageViewer(Runtime &runtime, Navigation &navigation, defs::Section section);

    // The screen's key table: the keys it takes beside the common ones.
    std::span<const KeyBinding> keyBindings() const override;

    defs::Section section() const { return section_; }
    std::int16_t currentPage() const { return CurrentPage; }
    // Where pictures are drawn at the device size: the surface holds the page
    // that shows as drawn at the window's size, and no other copy of it is
    // kept.
    bool showsDrawnPage() const { return drawnPageShown_; }

    ControlArray Picture1; // the hidden page buffer
    ControlArray Picture2; // Menu, Back, Next, Quit
    ControlArray Picture3; // the four hidden pages

protected:
    void Form_Load() override;
    void Form_Unload(std::int16_t &Cancel) override;
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    ControlArray &buttonArray() override { return Picture2; }
    void click(std::int16_t Index) override;
    std::optional<ButtonRef> wheelButton(bool down) override;
    void Form_Swipe(Swipe swipe) override;
    void redrawSurface(SurfaceChange change) override;

private:
    // Each returns false when the viewer went away during one of its yields;
    // the caller then stops at once. LoadPage takes the page by reference on
    // purpose: see its definition.
    bool LoadPage(const std::int16_t &page);
    bool TurnPage(Effect effect);
    void ResetButtons();
    // Straight to a page, with the wipe of Back or Next.
    void turnTo(std::int16_t page);
    // The key actions (Home, End).
    void firstPage() { turnTo(FirstPage); }
    void lastPage() { turnTo(LastPage); }
    void ShowTurnButtons();
    void describePage();
    // What the viewer keeps once a page shows.
    KeepPolicy settledPolicy();
    void keepPageAhead();
    bool copyStrip(int x, int width);
    bool wipe(std::int32_t firstX, std::int32_t step);

    Navigation &navigation_;
    defs::Section section_;
    std::int16_t CurrentPage = FirstPage;
    bool drawnPageShown_ = false;
};

} // namespace quilox
