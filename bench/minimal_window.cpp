// The toolkit's floor: a Qt Widgets window that draws one embedded JPEG and
// nothing else; on a screen of scale 2 the twice-as-large splash, at its
// device pixels. With --pixels (--pixels2x) it prints the decoded colours of
// the picture (the 2x picture) at the given points instead, so the start-up
// watcher knows what the splash looks like.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *Picture = ":/bench/splash.jpg";
constexpr const char *Picture2x = ":/bench/splash@2x.jpg";
constexpr qreal Scale2x = 2;

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage image) : image_(std::move(image))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image_.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

int printPixels(int argc, char *argv[], const char *picture)
{
    const QImage image(QString::fromLatin1(picture));
    if (image.isNull())
        return 1;
    for (int i = 2; i < argc; ++i) {
        int x = 0;
        int y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || !image.valid(x, y))
            return 1;
        std::printf("%d,%d,%06x\n", x, y, image.pixel(x, y) & 0xffffffu);
    }
    return 0;
}

} // namespace

// Usage: quilox_bench_minimal X,Y             shows the picture with its top-left at X,Y
//        quilox_bench_minimal --pixels x,y…   prints the picture's colours
//        quilox_bench_minimal --pixels2x x,y… the same for the 2x picture
int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--pixels") == 0)
        return printPixels(argc, argv, Picture);
    if (argc >= 2 && std::strcmp(argv[1], "--pixels2x") == 0)
        return printPixels(argc, argv, Picture2x);
    int x = 0;
    int y = 0;
    if (argc != 2 || std::sscanf(argv[1], "%d,%d", &x, &y) != 2) {
        std::fprintf(stderr, "usage: %s X,Y | --pixels x,y...\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const bool scaled = qApp->devicePixelRatio() > 1;
    QImage image(QString::fromLatin1(scaled ? Picture2x : Picture));
    if (image.isNull())
        return 1;
    image = image.convertToFormat(QImage::Format_RGB32);
    if (scaled)
        image.setDevicePixelRatio(Scale2x);
    PictureWindow window(image);
    window.move(x, y);
    window.show();
    return app.exec();
}
