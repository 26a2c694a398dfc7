// A soak: thousands of page turns and hand-overs in one process, by real
// mouse clicks. After a warm-up the peak resident memory must stay within
// MaxGrowthKiB; the figures are printed. Under AddressSanitizer the resident
// memory includes its shadow and quarantine, so there the growth is printed
// but not judged, and LeakSanitizer judges at exit.
//
// Longer or shorter: QUILOX_SOAK_CYCLES=<n> tests/soak (each cycle is one
// visit of a section: TurnsPerVisit page turns and two hand-overs).

#include "app/program.h"
#include "test_support.h"

#include <QApplication>

#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace quilox;
using test::on;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
// 10,000 page turns and 1,000 visits (2,000 hand-overs).
constexpr int DefaultCycles = 1000;
constexpr int TurnsPerVisit = 10;
constexpr int WarmUpCycles = 100;
constexpr long MaxGrowthKiB = 1024;
// glibc's default mmap threshold; see main.
constexpr int MmapThresholdBytes = 128 * 1024;

// Peak and current resident set, in KiB, from /proc/self/status.
struct Memory {
    long peakKiB = 0;
    long residentKiB = 0;
};

Memory memory()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:")
            status >> m.peakKiB;
        else if (key == "VmRSS:")
            status >> m.residentKiB;
    }
    return m;
}

int cycles()
{
    const char *value = std::getenv("QUILOX_SOAK_CYCLES");
    return value ? std::atoi(value) : DefaultCycles;
}

// One visit: the menu opens a section, the pages go 1 → 4 → 1 and on to 4,
// then Menu. Returns false, with a message, when the program went astray.
bool visit(Program &p, int n)
{
    const bool character = n % 2 == 0;
    PageViewer &viewer = character ? p.Form2 : p.Form3;
    test::click(p.Form1, on(character ? defs::MenuButton::Character : defs::MenuButton::System));
    if (!viewer.isVisible() || p.Form1.isLoaded()) {
        std::fprintf(stderr, "visit %d: the section did not open\n", n);
        return false;
    }
    // Pages 2, 3, 4, 3, 2, 1, 2, 3, 4, 3.
    constexpr std::array<int, TurnsPerVisit> pages{2, 3, 4, 3, 2, 1, 2, 3, 4, 3};
    for (int t = 0; t < TurnsPerVisit; ++t) {
        const bool forward = pages[t] > viewer.currentPage();
        test::click(viewer, on(forward ? defs::ViewerButton::Next : defs::ViewerButton::Back));
        if (viewer.currentPage() != pages[t]) {
            std::fprintf(stderr, "visit %d: page %d instead of %d\n", n, viewer.currentPage(),
                         pages[t]);
            return false;
        }
    }
    test::click(viewer, on(defs::ViewerButton::Menu));
    if (viewer.isLoaded() || !p.Form1.isVisible()) {
        std::fprintf(stderr, "visit %d: the menu did not come back\n", n);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Pinned, so that every picture (about 1 MiB each) is mapped on its own
    // and given back when freed. Left to itself, glibc raises the threshold
    // as the first pictures are freed, and the later ones come from the heap,
    // whose layout at the busiest moment then moved the peak by up to 1.1 MiB
    // from run to run, with no growth over 6000 hand-overs.
    mallopt(M_MMAP_THRESHOLD, MmapThresholdBytes);
    QApplication app(argc, argv);
    const int total = cycles();
    Program p;
    p.Form1.Show();
    for (int n = 0; n < WarmUpCycles; ++n)
        if (!visit(p, n))
            return EXIT_FAILURE;
    const Memory before = memory();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < total; ++n)
        if (!visit(p, n))
            return EXIT_FAILURE;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const Memory after = memory();
    const long growth = after.peakKiB - before.peakKiB;
    std::printf("soak: %d page turns and %d hand-overs in %.1f s after a warm-up of %d visits\n",
                total * TurnsPerVisit, total * 2, took.count(), WarmUpCycles);
    std::printf("peak resident: %ld KiB before, %ld KiB after, growth %ld KiB "
                "(resident now %ld KiB, was %ld KiB)\n",
                before.peakKiB, after.peakKiB, growth, after.residentKiB, before.residentKiB);
    if (Sanitized) {
        std::printf("sanitizer build: growth not judged; LeakSanitizer checks at exit\n");
        return EXIT_SUCCESS;
    }
    if (growth >= MaxGrowthKiB) {
        std::printf("peak resident memory grew by %ld KiB, limit %ld KiB\n", growth, MaxGrowthKiB);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
