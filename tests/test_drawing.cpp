// The artwork's drawing library through its door: at scales 1 and 2 it draws the embedded
// pictures to the byte; at any other scale it draws the same layout at the exact device
// size, sharper than the 2x picture scaled, with each raised face on exactly the device
// pixels of its button's pressed face; on a worker thread as on the GUI thread; and its
// failures are one line naming what is missing.

#include "artwork/artwork_error.h"
#include "artwork/coding.h"
#include "artwork/drawing.h"
#include "artwork/lettering.h"

#include <screen_definitions.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace quilox;

namespace {

constexpr int Scale1x = 1;
constexpr int Scale2x = defs::ArtworkScale2x;
// Full screen on a 3840 × 2160 monitor, where the 600 × 420 layout fills 2160 device rows.
constexpr qreal FullScreen2160 = 2160.0 / defs::ClientHeightPx;
// The scales a screen may have besides 1 and 2: 125 % to 300 %, and that full screen.
constexpr std::array<qreal, 5> PictureScales{1.25, 1.5, 2.5, 3, FullScreen2160};
constexpr std::array<qreal, 6> ButtonScales{1.25, 1.5, 1.75, 2.5, 3, FullScreen2160};
// Scaled down to 1x, a drawing at another scale and the 2x picture differ by antialiasing
// and the 2x picture's JPEG noise: a mean channel difference of 1.3 to 3.6 levels in this
// set. The same drawing moved by one layout pixel differs by 5.2 (the splash's soft burst)
// to 18.
constexpr double MaxLayoutDifference = 4.5;
// Above 2x, a drawing at the scale has more fine detail than the 2x picture scaled up to it
// (1.2 to 4.3 times as much in this set); one drawn at 2x and scaled would have as much.
constexpr double MinSharpnessGain = 1.1;
// Left and right (or top and bottom) of a face, the width in layout pixels within which the
// raised and the pressed face have the same edges: an entry's frame, bevel and hairline.
constexpr int EdgeBandPx = 6;
// How long a worker thread may take for its drawings, in the slowest (sanitizer) build.
constexpr int WorkerDeadlineMs = 120000;

struct Button {
    const char *picture;
    QRect rect;
    std::vector<const char *> backgrounds; // the pictures that hold its pressed face
};

std::vector<const char *> fullWindowPictures()
{
    std::vector<const char *> all{defs::SplashArtwork, defs::MenuArtwork};
    for (const defs::SectionDef &section : defs::Sections)
        all.insert(all.end(), section.pages.begin(), section.pages.end());
    return all;
}

// Every button with a picture, on the screens that show it.
std::vector<Button> buttons()
{
    std::vector<Button> all;
    for (const defs::ControlDef &button : defs::MenuButtons)
        if (button.picture)
            all.push_back({button.picture, button.rect(), {defs::MenuArtwork}});
    std::vector<const char *> pages;
    for (const defs::SectionDef &section : defs::Sections)
        pages.insert(pages.end(), section.pages.begin(), section.pages.end());
    for (const defs::ControlDef &button : defs::ViewerButtons)
        all.push_back({button.picture, button.rect(), pages});
    return all;
}

// The device pixels the program gives a layout rectangle: between its rounded ends.
QRect deviceRect(const QRect &layout, qreal scale)
{
    const int left = qRound(layout.left() * scale);
    const int top = qRound(layout.top() * scale);
    const int right = qRound((layout.left() + layout.width()) * scale);
    const int bottom = qRound((layout.top() + layout.height()) * scale);
    return {left, top, right - left, bottom - top};
}

// The device pixel that holds the centre of layout pixel `v`.
int devicePixelOf(int v, qreal scale)
{
    return static_cast<int>(std::floor((v + 0.5) * scale));
}

QString atScale(const char *resource, int scale)
{
    return scale == Scale1x ? QString::fromLatin1(resource) : defs::resource2x(resource);
}

QByteArray readResource(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage embedded2x(const char *resource)
{
    QImage image(atScale(resource, Scale2x));
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage pixels(QImage image)
{
    image.setDevicePixelRatio(1);
    return image;
}

QImage smoothlyScaled(const QImage &image, QSize size)
{
    return pixels(image).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The 2x face of a button scaled onto the device pixels the program gives the button, where
// the button lies in them (a fraction of a pixel off their corner).
QImage placed(const QImage &twice, const QRect &rect, qreal scale)
{
    const QRect device = deviceRect(rect, scale);
    QImage image(device.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(rect.topLeft()) * scale - QPointF(device.topLeft()),
                             QSizeF(rect.size()) * scale),
                      twice);
    painter.end();
    return image;
}

double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                   std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// Detail finer than two device pixels: the energy of the picture less its 2 × 2 box
// average (the picture scaled down by two and up again), per pixel and channel.
double fineDetail(const QImage &image)
{
    double sum = 0;
    const int width = image.width() / 2 * 2, height = image.height() / 2 * 2;
    for (int y = 0; y < height; y += 2) {
        const auto *upper = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto *lower = reinterpret_cast<const QRgb *>(image.constScanLine(y + 1));
        for (int x = 0; x < width; x += 2) {
            const std::array<QRgb, 4> block{upper[x], upper[x + 1], lower[x], lower[x + 1]};
            for (const int shift : {16, 8, 0}) {
                double mean = 0;
                for (const QRgb c : block)
                    mean += (c >> shift) & 0xff;
                mean /= 4;
                for (const QRgb c : block) {
                    const double d = ((c >> shift) & 0xff) - mean;
                    sum += d * d;
                }
            }
        }
    }
    return sum / (3.0 * width * height);
}

// Where the colour changes along a row or column of pixels, as steps from its start.
std::vector<int> changes(const QImage &image, QPoint start, QPoint step, int count)
{
    std::vector<int> at;
    for (int i = 1; i < count; ++i)
        if (image.pixel(start + i * step) != image.pixel(start + (i - 1) * step))
            at.push_back(i);
    return at;
}

QString describe(const std::vector<int> &steps)
{
    QStringList list;
    for (const int s : steps)
        list << QString::number(s);
    return list.join(u' ');
}

// Drawings on a thread of their own: their pictures, or the message of their error.
struct WorkerResult {
    std::vector<QImage> images;
    QString error;
};

std::unique_ptr<QThread> startWorker(std::function<std::vector<QImage>()> draw,
                                     WorkerResult &result)
{
    std::unique_ptr<QThread> thread(QThread::create([draw = std::move(draw), &result] {
        try {
            result.images = draw();
        } catch (const std::exception &e) {
            result.error = QString::fromStdString(e.what());
        }
    }));
    thread->start();
    return thread;
}

QString thrownBy(const std::function<void()> &draw)
{
    try {
        draw();
    } catch (const artwork::ArtworkError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void drawingIsTheEmbeddedArtwork_data();
    void drawingIsTheEmbeddedArtwork();

    void pictureAtAnyScale_data();
    void pictureAtAnyScale();
    void raisedFaceAtAnyScale_data();
    void raisedFaceAtAnyScale();
    void raisedFaceCoversThePressedFace_data();
    void raisedFaceCoversThePressedFace();

    void workerThreadDrawsTheSamePixels();

    void missingGlyphIsNamedOnOneLine();
    void labelThatDoesNotFitIsNamed();
    void unknownPictureOrScaleIsRefused();

private:
    // The background of the last row, drawn once for the rows of its buttons.
    const QImage &backgroundAt(const QByteArray &resource, qreal scale);
    QByteArray lastBackground_;
    qreal lastScale_ = 0;
    QImage background_;
};

const QImage &DrawingTest::backgroundAt(const QByteArray &resource, qreal scale)
{
    if (resource != lastBackground_ || scale != lastScale_) {
        background_ = artwork::drawPicture(resource.constData(), scale);
        lastBackground_ = resource;
        lastScale_ = scale;
    }
    return background_;
}

void DrawingTest::initTestCase()
{
    QVERIFY2(QFile::exists(QString::fromLatin1(defs::SplashArtwork)),
             "the embedded artwork is not linked into the test");
}

void DrawingTest::drawingIsTheEmbeddedArtwork_data()
{
    // In the order the tool draws them: Qt's FreeType engine keeps the sub-pixel offset of
    // the last glyph drawn at scale 1 and lays later glyph outlines of the same font off by
    // it (a 64th of a pixel at most), so the raised faces at 1x come out as in the files
    // only after the menu at 1x, as the tool draws them.
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QRect>("rect"); // a button's place; empty for a full-window picture
    QTest::addColumn<int>("scale");
    for (const int scale : {Scale1x, Scale2x}) {
        for (const char *resource : {defs::SplashArtwork, defs::MenuArtwork})
            QTest::addRow("%s at %dx", resource, scale) << QByteArray(resource) << QRect() << scale;
        QSet<QByteArray> drawn;
        for (const Button &button : buttons())
            if (!drawn.contains(button.picture)) {
                drawn.insert(button.picture);
                QTest::addRow("%s at (%d,%d) at %dx", button.picture, button.rect.x(),
                              button.rect.y(), scale)
                    << QByteArray(button.picture) << button.rect << scale;
            }
        for (const defs::SectionDef &section : defs::Sections)
            for (const char *page : section.pages)
                QTest::addRow("%s at %dx", page, scale) << QByteArray(page) << QRect() << scale;
    }
}

void DrawingTest::drawingIsTheEmbeddedArtwork()
{
    QFETCH(QByteArray, resource);
    QFETCH(QRect, rect);
    QFETCH(int, scale);
    const QImage drawn = rect.isEmpty()
                             ? artwork::drawPicture(resource.constData(), scale)
                             : artwork::drawRaisedButton(resource.constData(), rect, scale);
    QCOMPARE(drawn.format(), QImage::Format_RGB32);
    QCOMPARE(drawn.devicePixelRatio(), qreal(scale));
    const QByteArray embedded = readResource(atScale(resource.constData(), scale));
    QVERIFY(!embedded.isEmpty());
    const QByteArray coded =
        rect.isEmpty() ? artwork::baselineJpeg(drawn) : artwork::trueColourBmp(drawn);
    QVERIFY2(coded == embedded,
             "the drawing, coded as the build codes it, is not the embedded file");
}

void DrawingTest::pictureAtAnyScale_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : PictureScales)
        for (const char *resource : fullWindowPictures())
            QTest::addRow("%s at %g", resource, scale) << QByteArray(resource) << scale;
}

void DrawingTest::pictureAtAnyScale()
{
    QFETCH(QByteArray, resource);
    QFETCH(qreal, scale);
    const QImage drawn = artwork::drawPicture(resource.constData(), scale);
    const QSize size(qRound(defs::ArtworkSizePx.width() * scale),
                     qRound(defs::ArtworkSizePx.height() * scale));
    QCOMPARE(drawn.size(), size);
    QCOMPARE(drawn.devicePixelRatio(), scale);
    QCOMPARE(drawn.format(), QImage::Format_RGB32);

    // The same layout as the 2x picture: both scaled down to 1x match, and not by chance,
    // since the drawing moved by one layout pixel does not.
    const QImage twice = embedded2x(resource.constData());
    const QImage down = smoothlyScaled(drawn, defs::ArtworkSizePx);
    const QImage twiceDown = smoothlyScaled(twice, defs::ArtworkSizePx);
    const double difference = meanDifference(down, twiceDown);
    QVERIFY2(difference <= MaxLayoutDifference,
             qPrintable(QStringLiteral("scaled down to 1x, the drawing differs from the 2x "
                                       "picture by %1 on average")
                            .arg(difference)));
    const QRect inner = QRect(QPoint(0, 0), defs::ArtworkSizePx).adjusted(0, 0, -1, -1);
    for (const QPoint shift : {QPoint(1, 0), QPoint(0, 1)}) {
        const double shifted =
            meanDifference(down.copy(inner.translated(shift)), twiceDown.copy(inner));
        QVERIFY2(shifted > MaxLayoutDifference,
                 qPrintable(QStringLiteral("moved by a layout pixel, the drawing differs by "
                                           "only %1")
                                .arg(shifted)));
    }

    // Sharper than what a screen of this scale shows today, the 2x picture scaled to it;
    // below 2x, where scaling down keeps most detail, at least not blurrier.
    const double mine = fineDetail(pixels(drawn));
    const double scaled = fineDetail(smoothlyScaled(twice, size));
    const double gain = scale > Scale2x ? MinSharpnessGain : 1.0;
    QVERIFY2(mine >= gain * scaled,
             qPrintable(
                 QStringLiteral("fine detail %1, the 2x picture scaled %2").arg(mine).arg(scaled)));
}

void DrawingTest::raisedFaceAtAnyScale_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : ButtonScales)
        for (const Button &button : buttons())
            QTest::addRow("%s at (%d,%d) at %g", button.picture, button.rect.x(), button.rect.y(),
                          scale)
                << QByteArray(button.picture) << button.rect << scale;
}

void DrawingTest::raisedFaceAtAnyScale()
{
    QFETCH(QByteArray, picture);
    QFETCH(QRect, rect);
    QFETCH(qreal, scale);
    const QImage drawn = artwork::drawRaisedButton(picture.constData(), rect, scale);
    QCOMPARE(drawn.size(), deviceRect(rect, scale).size());
    QCOMPARE(drawn.devicePixelRatio(), scale);
    QCOMPARE(drawn.format(), QImage::Format_RGB32);

    // The same layout as the 2x face put where the button lies in its device pixels; and
    // not by chance, since the drawing moved by one layout pixel does not match.
    const QImage twice = embedded2x(picture.constData());
    const QImage down = smoothlyScaled(drawn, rect.size());
    const QImage twiceDown = smoothlyScaled(placed(twice, rect, scale), rect.size());
    const double difference = meanDifference(down, twiceDown);
    QVERIFY2(difference <= MaxLayoutDifference,
             qPrintable(QStringLiteral("scaled down to 1x, the face differs from the 2x "
                                       "face by %1 on average")
                            .arg(difference)));
    const QRect inner = QRect(QPoint(0, 0), rect.size()).adjusted(0, 0, -1, -1);
    for (const QPoint shift : {QPoint(1, 0), QPoint(0, 1)}) {
        const double shifted =
            meanDifference(down.copy(inner.translated(shift)), twiceDown.copy(inner));
        QVERIFY2(shifted > MaxLayoutDifference,
                 qPrintable(QStringLiteral("moved by a layout pixel, the face differs by "
                                           "only %1")
                                .arg(shifted)));
    }
    // Sharper than what a screen of this scale shows today: the 2x face scaled to it.
    const double mine = fineDetail(pixels(drawn));
    const double scaled = fineDetail(smoothlyScaled(twice, drawn.size()));
    const double gain = scale > Scale2x ? MinSharpnessGain : 1.0;
    QVERIFY2(
        mine >= gain * scaled,
        qPrintable(QStringLiteral("fine detail %1, the 2x face scaled %2").arg(mine).arg(scaled)));
}

void DrawingTest::raisedFaceCoversThePressedFace_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QByteArray>("background");
    QTest::addColumn<qreal>("scale");
    // Each background's buttons one after the other, so that each is drawn once.
    for (const qreal scale : ButtonScales)
        for (const char *background : fullWindowPictures())
            for (const Button &button : buttons())
                if (std::find(button.backgrounds.begin(), button.backgrounds.end(), background) !=
                    button.backgrounds.end())
                    QTest::addRow("%s at (%d,%d) on %s at %g", button.picture, button.rect.x(),
                                  button.rect.y(), background, scale)
                        << QByteArray(button.picture) << button.rect << QByteArray(background)
                        << scale;
}

void DrawingTest::raisedFaceCoversThePressedFace()
{
    QFETCH(QByteArray, picture);
    QFETCH(QRect, rect);
    QFETCH(QByteArray, background);
    QFETCH(qreal, scale);
    const QImage raised = pixels(artwork::drawRaisedButton(picture.constData(), rect, scale));
    const QImage page = pixels(backgroundAt(background, scale));
    const QRect device = deviceRect(rect, scale);
    QCOMPARE(raised.size(), device.size());
    // At 1x, where layout and device pixels are one, the colours at and beside each edge.
    const QImage raised1x = pixels(artwork::drawRaisedButton(picture.constData(), rect, 1));
    const QImage page1x = pixels(artwork::drawPicture(background.constData(), 1));

    // The pressed face in the background starts and ends on the device rectangle's edges:
    // its edge colour on the first and last device pixel inside, the background's on the
    // first outside.
    struct Side {
        const char *name;
        QPoint inside1x, outside1x; // layout pixels, relative to the button's corner
        QPoint inside, outside;     // device pixels, relative to the device rectangle's
    };
    const int midY = rect.height() / 2, nearX = 2;
    const int row = devicePixelOf(rect.top() + midY, scale) - device.top();
    const int column = devicePixelOf(rect.left() + nearX, scale) - device.left();
    const std::array<Side, 4> sides{{
        {"left", {0, midY}, {-1, midY}, {0, row}, {-1, row}},
        {"right",
         {rect.width() - 1, midY},
         {rect.width(), midY},
         {device.width() - 1, row},
         {device.width(), row}},
        {"top", {nearX, 0}, {nearX, -1}, {column, 0}, {column, -1}},
        {"bottom",
         {nearX, rect.height() - 1},
         {nearX, rect.height()},
         {column, device.height() - 1},
         {column, device.height()}},
    }};
    // A colour that differs from its 1x counterpart, named; empty when none does.
    const auto differing = [](const Side &side, const char *what, const QImage &image, QPoint at,
                              const QImage &image1x, QPoint at1x) {
        if (image.pixel(at) == image1x.pixel(at1x))
            return QString();
        return QStringLiteral("%1 edge: %2 at device (%3,%4) is #%5, at 1x #%6")
            .arg(side.name, what)
            .arg(at.x())
            .arg(at.y())
            .arg(image.pixel(at), 8, 16)
            .arg(image1x.pixel(at1x), 8, 16);
    };
    for (const Side &side : sides) {
        const QPoint corner = device.topLeft(), corner1x = rect.topLeft();
        for (const QString &fault :
             {differing(side, "the pressed face's edge", page, corner + side.inside, page1x,
                        corner1x + side.inside1x),
              differing(side, "the background beside the pressed face", page, corner + side.outside,
                        page1x, corner1x + side.outside1x),
              differing(side, "the raised face's edge", raised, side.inside, raised1x,
                        side.inside1x)})
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Inside, the raised face has its edges (bevel, frame) on the same device pixels as the
    // pressed face: the two are drawn on one grid, not the raised face at its own corner.
    const int band = qRound(EdgeBandPx * scale);
    struct Band {
        const char *name;
        QPoint start; // relative to the device rectangle
        QPoint step;
        int count;
    };
    const std::array<Band, 4> bands{{
        {"left", {0, row}, {1, 0}, band},
        {"right", {device.width() - 1, row}, {-1, 0}, band},
        {"top", {column, 0}, {0, 1}, band},
        {"bottom", {column, device.height() - 1}, {0, -1}, band},
    }};
    for (const Band &edge : bands) {
        const std::vector<int> up = changes(raised, edge.start, edge.step, edge.count);
        const std::vector<int> down =
            changes(page, device.topLeft() + edge.start, edge.step, edge.count);
        QVERIFY2(!up.empty(), "the raised face shows no edge");
        QVERIFY2(up == down,
                 qPrintable(QStringLiteral("%1 edge: the raised face changes colour at %2, the "
                                           "pressed face at %3 (device pixels from the edge)")
                                .arg(edge.name, describe(up), describe(down))));
    }
}

void DrawingTest::workerThreadDrawsTheSamePixels()
{
    // Two workers at once, each with drawings of its own, and the same drawings in the same
    // order on the GUI thread. (Each thread keeps its own font state; a page drawn at scale
    // 1 just before would shift the next glyph outlines, see drawingIsTheEmbeddedArtwork.)
    const defs::ControlDef &next = defs::viewerButton(defs::ViewerButton::Next);
    const char *page = defs::Sections.back().pages.back();
    const std::vector<std::function<QImage()>> first{
        [&] { return artwork::drawPicture(page, 1.5); },
        [&] { return artwork::drawRaisedButton(next.picture, next.rect(), 1.75); },
    };
    const std::vector<std::function<QImage()>> second{
        [] { return artwork::drawPicture(defs::MenuArtwork, 2.5); },
        [] { return artwork::drawPicture(defs::SplashArtwork, 1.25); },
    };
    const auto inTurn = [](const std::vector<std::function<QImage()>> &drawings) {
        std::vector<QImage> images;
        for (const auto &draw : drawings)
            images.push_back(draw());
        return images;
    };
    WorkerResult firstResult, secondResult;
    const std::unique_ptr<QThread> firstThread =
        startWorker([&] { return inTurn(first); }, firstResult);
    const std::unique_ptr<QThread> secondThread =
        startWorker([&] { return inTurn(second); }, secondResult);
    QVERIFY(firstThread->wait(QDeadlineTimer(WorkerDeadlineMs)));
    QVERIFY(secondThread->wait(QDeadlineTimer(WorkerDeadlineMs)));
    for (const WorkerResult *result : {&firstResult, &secondResult})
        QVERIFY2(result->error.isEmpty(), qPrintable(result->error));
    QVERIFY(firstResult.images == inTurn(first));
    QVERIFY(secondResult.images == inTurn(second));
}

void DrawingTest::missingGlyphIsNamedOnOneLine()
{
    // U+E000 lies in the private use area, which no Noto CJK font fills.
    const QFont font = artwork::letteringFont(artwork::Typeface::Sans, 12);
    const QString message = thrownBy([&] { artwork::requireGlyphs(font, u"縫い\n\uE000"); });
    QVERIFY2(message.contains(QStringLiteral("U+e000")), qPrintable(message));
    QVERIFY2(message.contains(font.family()), qPrintable(message));
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    QVERIFY(thrownBy([&] { artwork::requireGlyphs(font, u"縫い\n合わせ"); }).isEmpty());
}

void DrawingTest::labelThatDoesNotFitIsNamed()
{
    const defs::ControlDef &quit = defs::viewerButton(defs::ViewerButton::Quit);
    const QRect narrow(quit.loadPosPx, QSize(20, quit.sizePx.height()));
    // Nothing besides the error: no painter left with saved states behind it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QString message = thrownBy([&] { artwork::drawRaisedButton(quit.picture, narrow, 1.5); });
    QVERIFY2(message.contains(QStringLiteral("終了")), qPrintable(message));
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    QVERIFY(thrownBy([&] { artwork::drawRaisedButton(quit.picture, quit.rect(), 1.5); }).isEmpty());
}

void DrawingTest::unknownPictureOrScaleIsRefused()
{
    const QString unknown = thrownBy([] { artwork::drawPicture(":/artwork/nothing.jpg", 1); });
    QVERIFY2(unknown.contains(QStringLiteral(":/artwork/nothing.jpg")), qPrintable(unknown));
    QVERIFY(!thrownBy([] { artwork::drawPicture(defs::QuitButtonRaised, 1); }).isEmpty());
    QVERIFY(!thrownBy([] {
                 artwork::drawRaisedButton(defs::MenuArtwork, QRect(0, 0, 60, 20), 1);
             }).isEmpty());
    for (const qreal scale : {0.0, -1.0, std::numeric_limits<qreal>::quiet_NaN(),
                              std::numeric_limits<qreal>::infinity()})
        QVERIFY2(!thrownBy([&] { artwork::drawPicture(defs::MenuArtwork, scale); }).isEmpty(),
                 qPrintable(QString::number(scale)));
}

QTEST_MAIN(DrawingTest)
#include "test_drawing.moc"
