// Writes the embedded window icon as the PNG that the hicolor icon theme takes.

#include <QImage>
#include <QSize>

#include <cstdio>

namespace {

constexpr QSize ThemeIconSizePx{32, 32};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.xpm OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull() || icon.size() != ThemeIconSizePx) {
        std::fprintf(stderr, "%s: not a 32 x 32 picture\n", argv[1]);
        return 1;
    }
    if (!icon.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "png")) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
