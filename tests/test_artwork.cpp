// Conventions of the embedded artwork on which the screens rely: formats and sizes,
// pressed faces under every button, greyed page-turn faces, the bar, cursor and icon;
// in the 1x set and in the 2x set, which must be the same pictures drawn sharper.

#include <screen_definitions.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace quilox;

namespace {

// Picks the checks a pressed-face row gets. BarButton and GreyedBarButton rows are judged by face
// brightness and saturation. Entry rows are judged by which side of the bevel is lit, and the
// saturation test skips them.
enum class FaceKind { BarButton, GreyedBarButton, Entry };

// Faces are compared away from their outer edge, where raised and pressed bevels differ.
constexpr int BevelMarginPx = 4;
// Lettering pixels are those further from the face colour than this share of the
// furthest pixel; it adapts to white-on-dark and black-on-light alike.
constexpr double LetteringThreshold = 0.5;
// Intersection over union of the two masks; lettering moved by one pixel scores below 0.7.
constexpr double MinLetteringOverlap = 0.85;
constexpr double MinLetteringShare = 0.03; // a face without lettering is a fault
constexpr double MinMeanDifference = 8.0;  // mean channel difference raised vs pressed
// Both limits are on QColor's HSV saturation scale of 0 to 255, as averaged by meanSaturation. The
// gap between 40 and 70 means no face can pass as both greyed and coloured.
constexpr int GreyedMaxSaturation = 40;
constexpr int ColouredMinSaturation = 70;
// Rows of the bar checked above the buttons, clear of the faces' JPEG colour bleed.
constexpr int BarRowsChecked = 3;
// The band ends this many rows (times the scale) above the topmost button. At 2x, with 3 rows
// checked, it covers device rows top-12 to top-7.
constexpr int BarRowsClearance = 3;
// Serves twice: as the most the bar rows may stray from the bar colour on average, and as the
// least the bar colour must differ from the page above it.
constexpr double BarMaxMeanDeviation = 10.0;
// Each JPEG segment starts with 0xff and a code. SOI opens the stream, SOS starts the
// entropy-coded scan, SOF0 marks a baseline frame and SOF2 a progressive one.
constexpr quint8 JpegMarkerPrefix = 0xff;
constexpr quint8 JpegSoi = 0xd8;
constexpr quint8 JpegSos = 0xda;
constexpr quint8 JpegSof0 = 0xc0;
constexpr quint8 JpegSof2 = 0xc2;
// In a BMP with a BITMAPINFOHEADER, the 16-bit little-endian bits-per-pixel field lies 14 bytes
// into the info header, which follows the 14-byte file header.
constexpr qsizetype BmpBitCountOffset = 28;

constexpr int Scale1x = 1;
// Resources of this scale are named through defs::resource2x, which atScale picks for every scale
// other than Scale1x.
constexpr int Scale2x = defs::ArtworkScale2x;
// The 2x set scaled down to 1x differs from the 1x set by JPEG noise and edge
// antialiasing only: a mean channel difference of a few levels.
constexpr double MaxMeanDifferenceScaledDown = 6.0;
// A luminance step between neighbours this large is a sharp edge.
constexpr int SharpEdgeStep = 96;
// Share of 2 × 2 blocks of a 2x picture with an edge inside: 2 % to 6 % in this set.
constexpr double MinFinerBlockShare = 0.01;
// Pixels opaque in both the PNG and the reference icon, as a share of those opaque in either,
// after both are scaled to one common size.
constexpr double MinIconShapeOverlap = 0.9;
// Mean RGB distance to the 16-colour icon, which rounds every colour to its palette.
constexpr double MaxIconColourDistance = 40.0;

// The picture of a resource in the set of the given scale.
QString atScale(const QString &resource, int scale)
{
    // Any scale other than Scale1x maps to the 2x name, so a scale of 3 would still read the 2x
    // resource.
    return scale == Scale1x ? resource : defs::resource2x(resource.toLatin1().constData());
}

// A resource that cannot be read comes back as a null image. Otherwise a device-pixel ratio of 1
// makes size() the pixel count, and RGB32 gives JPEG and BMP faces one pixel format for
// comparison.
QImage loadImage(const QString &resource)
{
    QImage image(resource);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray readResource(const QString &resource)
{
    QFile file(resource);
    // A missing or unreadable resource gives an empty array, which callers catch with isEmpty or a
    // size check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readResource(const char *resource)
{
    return readResource(QString::fromLatin1(resource));
}

QRect scaled(const QRect &r, int scale)
{
    // Scales corner and size alike, so the layout rect (10,20,60,20) at 2x becomes (20,40,120,40).
    return {r.topLeft() * scale, r.size() * scale};
}

// 2 × 2 blocks (at even coordinates) whose pixels differ by a sharp step: detail
// finer than a 1x pixel, which no pixel-doubling of the 1x picture has.
int finerThanOnePixel(const QImage &image)
{
    int count = 0;
    // Steps by two so that each block is one 1x pixel of a 2x picture. An odd last row or column
    // is left out.
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            int lo = 255, hi = 0;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const int l = qGray(image.pixel(x + d.x(), y + d.y()));
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
            // A block counts when its brightest and darkest grey differ by at least SharpEdgeStep:
            // greys 20 and 130 count, 20 and 100 do not. A pixel-doubled picture has four equal
            // values per block and scores 0.
            count += hi - lo >= SharpEdgeStep;
        }
    return count;
}

// Pixels with a sharp luminance step to their right or lower neighbour.
int sharpEdgePixels(const QImage &image)
{
    int count = 0;
    // Stops one short of the last row and column so both neighbours exist. A pixel with two sharp
    // steps still counts once.
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int here = qGray(image.pixel(x, y));
            if (std::abs(here - qGray(image.pixel(x + 1, y))) >= SharpEdgeStep ||
                std::abs(here - qGray(image.pixel(x, y + 1))) >= SharpEdgeStep)
                ++count;
        }
    return count;
}

// Splash, then menu, then each section's pages in order. Test rows are added in this order.
std::vector<const char *> fullWindowPictures()
{
    std::vector<const char *> all{defs::SplashArtwork, defs::MenuArtwork};
    for (const defs::SectionDef &section : defs::Sections)
        all.insert(all.end(), section.pages.begin(), section.pages.end());
    return all;
}

// Frame markers of a JPEG stream up to its first scan.
QSet<quint8> jpegFrameMarkers(const QByteArray &data)
{
    QSet<quint8> markers;
    const auto byte = [&](qsizetype i) { return static_cast<quint8>(data.at(i)); };
    // Data shorter than four bytes, or not opening with SOI, gives an empty set, which then fails
    // the SOF0 check.
    if (data.size() < 4 || byte(0) != JpegMarkerPrefix || byte(1) != JpegSoi)
        return markers;
    qsizetype i = 2;
    // Walks segment headers only while a full four-byte header remains and each starts with 0xff.
    // Any other byte ends the walk.
    while (i + 4 <= data.size() && byte(i) == JpegMarkerPrefix) {
        const quint8 marker = byte(i + 1);
        // Keeps the start-of-frame codes 0xc0 to 0xcf, leaving out 0xc4, 0xc8 and 0xcc, which
        // share that range but do not start a frame.
        if (marker >= JpegSof0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
            marker != 0xcc)
            markers.insert(marker);
        // Stops at SOS because entropy-coded data follows it, not further segments.
        if (marker == JpegSos)
            break;
        // The big-endian length counts its own two bytes but not the marker. A segment at offset 2
        // with length 16 therefore puts the next marker at 20.
        const int length = (byte(i + 2) << 8) | byte(i + 3);
        i += 2 + length;
    }
    return markers;
}

int luminance(QRgb c)
{
    return qGray(c);
}

// Euclidean RGB distance: 0 for equal colours, about 441.7 for black against white.
double distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return std::sqrt(double(dr * dr + dg * dg + db * db));
}

// Lettering is told apart by brightness, which JPEG keeps at full resolution.
double contrast(QRgb a, QRgb b)
{
    return std::abs(luminance(a) - luminance(b));
}

// Shrinks each side by BevelMarginPx times the scale. A 60 × 20 face at 1x gives a 52 × 12 area
// starting at (4,4).
QRect inner(const QImage &face, int scale)
{
    const int margin = BevelMarginPx * scale;
    return face.rect().adjusted(margin, margin, -margin, -margin);
}

// Takes each channel's median on its own, so the result may be a colour no single pixel has. The
// area must hold at least one pixel, because the middle element is read.
QRgb medianColour(const QImage &image, const QRect &area)
{
    std::vector<int> r, g, b;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            r.push_back(qRed(c));
            g.push_back(qGreen(c));
            b.push_back(qBlue(c));
        }
    const auto median = [](std::vector<int> &v) {
        // nth_element puts the middle value at index size/2 without a full sort. For an even count
        // this is the upper of the two middle values, e.g. index 2 of 4.
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return qRgb(median(r), median(g), median(b));
}

// The median of the inner area is the face colour, since lettering covers less of it.
QRgb faceColour(const QImage &face, int scale)
{
    return medianColour(face, inner(face, scale));
}

struct Lettering {
    std::vector<bool> mask; // over the inner area, row by row
    int count = 0;
    QRgb meanColour = 0;
};

// Two passes over the inner area. The first finds the largest brightness contrast to the face
// colour. The second marks pixels beyond LetteringThreshold of it: with a furthest contrast of
// 200, a pixel needs more than 100.
Lettering lettering(const QImage &face, int scale)
{
    const QRgb background = faceColour(face, scale);
    const QRect area = inner(face, scale);
    double furthest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            furthest = std::max(furthest, contrast(face.pixel(x, y), background));
    Lettering result;
    long long sr = 0, sg = 0, sb = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = face.pixel(x, y);
            // A flat face (furthest 0) marks no pixel. Count and meanColour then stay 0, and the
            // share check rejects the face.
            const bool on = furthest > 0 && contrast(c, background) > LetteringThreshold * furthest;
            result.mask.push_back(on);
            if (on) {
                ++result.count;
                sr += qRed(c);
                sg += qGreen(c);
                sb += qBlue(c);
            }
        }
    // The mean colour comes from lettering pixels only, using integer division of the channel
    // sums.
    if (result.count > 0)
        result.meanColour =
            qRgb(int(sr / result.count), int(sg / result.count), int(sb / result.count));
    return result;
}

// Intersection over union, index by index, so both masks must come from faces of one size;
// pressedFaceHasRaisedLettering compares sizes first. With 80 pixels in both and 100 in either,
// the score is 0.8, below the limit. Two empty masks give 0.
double overlap(const Lettering &a, const Lettering &b)
{
    int both = 0, either = 0;
    for (size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i) {
        both += a.mask[i] && b.mask[i];
        either += a.mask[i] || b.mask[i];
    }
    return either == 0 ? 0.0 : double(both) / either;
}

// Mean absolute channel difference over a's area; b must be at least as large.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Divides by three channels times the pixel count. One pixel off by 30 in each channel of a 10
    // × 10 image gives 0.3.
    return sum / (3.0 * a.width() * a.height());
}

// Averages HSV saturation (0 to 255) over every pixel, bevel included, with integer division.
// Greys score 0.
int meanSaturation(const QImage &face)
{
    long long sum = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            sum += QColor(face.pixel(x, y)).hsvSaturation();
    return int(sum / (face.width() * face.height()));
}

// Integer mean grey over the inclusive area. The area must be non-empty.
int meanLuminance(const QImage &image, const QRect &area)
{
    long long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += luminance(image.pixel(x, y));
    return int(sum / (area.width() * area.height()));
}

} // namespace

// Lets FaceKind serve as a QTest column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(FaceKind)

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fullWindowPicture_data();
    void fullWindowPicture();
    void raisedButton_data();
    void raisedButton();

    // The three pressed-face tests share one table. Every row carries background, rect, raised
    // face, kind and scale, even where a test reads only some of them.
    void pressedFaceHasRaisedLettering_data() { pressedFaceTable(); }
    void pressedFaceHasRaisedLettering();
    void pressedFaceDiffersFromRaised_data() { pressedFaceTable(); }
    void pressedFaceDiffersFromRaised();
    void barFaceSaturation_data() { pressedFaceTable(); }
    void barFaceSaturation();

    void viewerPageHasBar_data();
    void viewerPageHasBar();

    void handCursor();
    void windowIcon();

    void set2xIsTheSetAtTwiceTheSize_data();
    void set2xIsTheSetAtTwiceTheSize();
    // Reuses the 2x-set rows, so both tests cover the same pictures.
    void set2xIsSharperThanAnUpscale_data() { set2xIsTheSetAtTwiceTheSize_data(); }
    void set2xIsSharperThanAnUpscale();
    void handCursor2x();
    void iconAtDesktopSizes_data();
    void iconAtDesktopSizes();

private:
    // Fills the table shared by the three pressed-face tests.
    static void pressedFaceTable();
};

void ArtworkTest::initTestCase()
{
    // Fails once with one message when the artwork is absent, before any data-driven row runs.
    QVERIFY2(QFile::exists(QString::fromLatin1(defs::SplashArtwork)),
             "the embedded artwork is not linked into the test");
}

void ArtworkTest::fullWindowPicture_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("scale");
    // One row per picture and scale, the scale carried along for the size check.
    for (const int scale : {Scale1x, Scale2x})
        for (const char *resource : fullWindowPictures())
            QTest::addRow("%s at %dx", resource, scale)
                << atScale(QString::fromLatin1(resource), scale) << scale;
}

void ArtworkTest::fullWindowPicture()
{
    QFETCH(QString, resource);
    QFETCH(int, scale);
    const QByteArray bytes = readResource(resource);
    QVERIFY(!bytes.isEmpty());
    const QSet<quint8> frames = jpegFrameMarkers(bytes);
    // The frame markers must show a baseline frame and no progressive one.
    QVERIFY2(frames.contains(JpegSof0), "not a baseline JPEG (no SOF0)");
    QVERIFY2(!frames.contains(JpegSof2), "progressive JPEG (SOF2)");
    QImage image;
    QVERIFY(image.loadFromData(bytes, "JPEG"));
    // Full-window pictures are exactly ArtworkSizePx at 1x and twice that in each direction at 2x.
    QCOMPARE(image.size(), defs::ArtworkSizePx * scale);
    // The picture must hold colour; allGray is true only when every pixel is grey.
    QVERIFY(!image.allGray());
}

void ArtworkTest::raisedButton_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    // Buttons without a picture get no row. The load position in the row name keeps rows apart
    // when buttons share a picture.
    for (const int scale : {Scale1x, Scale2x})
        for (const auto *buttons : {&defs::MenuButtons, &defs::ViewerButtons})
            for (const defs::ControlDef &button : *buttons)
                if (button.picture)
                    QTest::addRow("%s at (%d,%d) at %dx", button.picture, button.loadPosPx.x(),
                                  button.loadPosPx.y(), scale)
                        << atScale(QString::fromLatin1(button.picture), scale)
                        << button.sizePx * scale;
}

void ArtworkTest::raisedButton()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    const QByteArray bytes = readResource(resource);
    // Makes sure the two-byte field at offset 28 can be read before reading it.
    QVERIFY(bytes.size() > BmpBitCountOffset + 2);
    QVERIFY(bytes.startsWith("BM"));
    // 24 bits per pixel: true colour with no palette and no alpha.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + BmpBitCountOffset), quint16(24));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "BMP"));
    QCOMPARE(image.size(), size);
}

void ArtworkTest::pressedFaceTable()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("raised");
    QTest::addColumn<FaceKind>("kind");
    QTest::addColumn<int>("scale");

    for (const int scale : {Scale1x, Scale2x}) {
        const auto at = [scale](const char *resource) {
            return atScale(QString::fromLatin1(resource), scale);
        };
        for (const defs::ControlDef &button : defs::MenuButtons) {
            if (!button.picture)
                continue;
            // A menu button taller than the viewer's Quit button is an entry; every other menu
            // button is a bar button.
            const bool entry = button.sizePx.height() >
                               defs::viewerButton(defs::ViewerButton::Quit).sizePx.height();
            QTest::addRow("menu button %d at %dx", button.index, scale)
                << at(defs::MenuArtwork) << scaled(button.rect(), scale) << at(button.picture)
                << (entry ? FaceKind::Entry : FaceKind::BarButton) << scale;
        }
        for (const defs::SectionDef &section : defs::Sections) {
            const auto &pages = section.pages;
            // Pages are numbered from 1 and read as pages[page - 1], so each section must list at
            // least PagesPerSection pages.
            for (int page = 1; page <= defs::PagesPerSection; ++page) {
                for (const defs::ControlDef &button : defs::ViewerButtons) {
                    // Back on the first page and Next on the last are greyed; every other viewer
                    // button is coloured.
                    const bool greyed =
                        (button.index == int(defs::ViewerButton::Back) && page == 1) ||
                        (button.index == int(defs::ViewerButton::Next) &&
                         page == defs::PagesPerSection);
                    QTest::addRow("%s button %d at %dx", pages[size_t(page - 1)], button.index,
                                  scale)
                        << at(pages[size_t(page - 1)]) << scaled(button.rect(), scale)
                        << at(button.picture)
                        << (greyed ? FaceKind::GreyedBarButton : FaceKind::BarButton) << scale;
                }
            }
        }
    }
}

void ArtworkTest::pressedFaceHasRaisedLettering()
{
    QFETCH(QString, background);
    QFETCH(QRect, rect);
    QFETCH(QString, raised);
    QFETCH(int, scale);
    // The pressed face is cut from the background page at the button's rect, so the raised picture
    // must be exactly that size.
    const QImage page = loadImage(background);
    const QImage button = loadImage(raised);
    QVERIFY(!page.isNull() && !button.isNull());
    QCOMPARE(button.size(), rect.size());
    const QImage pressed = page.copy(rect);

    const Lettering up = lettering(button, scale);
    const Lettering down = lettering(pressed, scale);
    // The share is taken of the inner area. A 52 × 12 area holds 624 pixels, so at least 19
    // lettering pixels are needed (0.03 × 624 = 18.72).
    const int area = inner(button, scale).width() * inner(button, scale).height();
    QVERIFY2(up.count >= MinLetteringShare * area, "raised picture has no lettering");
    QVERIFY2(down.count >= MinLetteringShare * area, "pressed face has no lettering");
    const double shared = overlap(up, down);
    QVERIFY2(shared >= MinLetteringOverlap,
             qPrintable(QStringLiteral("lettering overlap only %1").arg(shared)));
}

void ArtworkTest::pressedFaceDiffersFromRaised()
{
    QFETCH(QString, background);
    QFETCH(QRect, rect);
    QFETCH(QString, raised);
    QFETCH(FaceKind, kind);
    QFETCH(int, scale);
    const QImage button = loadImage(raised);
    const QImage pressed = loadImage(background).copy(rect);
    QVERIFY(!button.isNull() && pressed.size() == button.size());

    const double difference = meanDifference(button, pressed);
    QVERIFY2(difference > MinMeanDifference,
             qPrintable(QStringLiteral("raised and pressed differ by only %1").arg(difference)));

    // Entries are compared by lit sides rather than face colour, and their other checks are
    // skipped.
    if (kind == FaceKind::Entry) {
        // Lit from the top left when raised, from the bottom right when pressed.
        const int s = scale;
        // Strips two pixels (times the scale) thick, one pixel in from the edge. For a 60 × 20
        // face at 1x, top is (1,1,58,2) and bottom is (1,17,58,2).
        const QRect top(s, s, rect.width() - 2 * s, 2 * s);
        const QRect bottom(s, rect.height() - 3 * s, rect.width() - 2 * s, 2 * s);
        QVERIFY(meanLuminance(button, top) > meanLuminance(button, bottom));
        QVERIFY(meanLuminance(pressed, top) < meanLuminance(pressed, bottom));
        // The same for the sides: left from x = 1 and right from x = width - 3, each spanning the
        // height less one pixel at each end.
        const QRect left(s, s, 2 * s, rect.height() - 2 * s);
        const QRect right(rect.width() - 3 * s, s, 2 * s, rect.height() - 2 * s);
        QVERIFY(meanLuminance(button, left) > meanLuminance(button, right));
        QVERIFY(meanLuminance(pressed, left) < meanLuminance(pressed, right));
        return;
    }
    // Raised: light lettering on a dark face. Pressed and greyed: dark on light.
    const QRgb raisedFace = faceColour(button, scale);
    const QRgb pressedFace = faceColour(pressed, scale);
    QVERIFY(luminance(raisedFace) < luminance(pressedFace));
    // Lettering colour is compared with the face it sits on: brighter on the raised face, darker
    // on the pressed or greyed one.
    QVERIFY(luminance(lettering(button, scale).meanColour) > luminance(raisedFace));
    QVERIFY(luminance(lettering(pressed, scale).meanColour) < luminance(pressedFace));
}

void ArtworkTest::barFaceSaturation()
{
    QFETCH(QString, background);
    QFETCH(QRect, rect);
    QFETCH(QString, raised);
    QFETCH(FaceKind, kind);
    // Skipped rows still appear in the report; entries get no saturation limits.
    if (kind == FaceKind::Entry)
        QSKIP("entries are white panels; their colour is in the lettering");
    // Saturation of the whole pressed face, bevel included, as cut from the page.
    const int pressed = meanSaturation(loadImage(background).copy(rect));
    const int raisedSaturation = meanSaturation(loadImage(raised));
    // Every raised face must be coloured, even where the pressed face on the page is greyed.
    QVERIFY(raisedSaturation >= ColouredMinSaturation);
    if (kind == FaceKind::GreyedBarButton)
        QVERIFY2(pressed <= GreyedMaxSaturation,
                 qPrintable(QStringLiteral("greyed face saturation %1").arg(pressed)));
    else
        QVERIFY2(pressed >= ColouredMinSaturation,
                 qPrintable(QStringLiteral("pressed face saturation %1").arg(pressed)));
}

void ArtworkTest::viewerPageHasBar_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("scale");
    for (const int scale : {Scale1x, Scale2x})
        for (const defs::SectionDef &section : defs::Sections)
            for (const char *page : section.pages)
                QTest::addRow("%s at %dx", page, scale)
                    << atScale(QString::fromLatin1(page), scale) << scale;
}

void ArtworkTest::viewerPageHasBar()
{
    // Rows just above the buttons belong to the bar: one even colour across the page,
    // the same on every page.
    QFETCH(QString, page);
    QFETCH(int, scale);
    const QImage image = loadImage(page);
    // All pages are judged against the bar colour of the first Character page at the same scale,
    // so every page must match one colour.
    const QImage reference = loadImage(atScale(
        QString::fromLatin1(defs::sectionDef(defs::Section::Character).pages.front()), scale));
    QVERIFY(!image.isNull() && !reference.isNull());
    // The topmost button row across the viewer buttons, in device pixels of this scale.
    int top = image.height();
    for (const defs::ControlDef &button : defs::ViewerButtons)
        top = std::min(top, button.rect().top() * scale);
    const QRect band(0, top - (BarRowsClearance + BarRowsChecked) * scale, image.width(),
                     BarRowsChecked * scale);
    const QRgb barColour = medianColour(reference, band);
    // Everything above the band must differ in median colour from the bar by more than
    // BarMaxMeanDeviation, so a plain page cannot pass as a bar.
    QVERIFY2(distance(barColour, medianColour(reference, QRect(0, 0, image.width(), band.top()))) >
                 BarMaxMeanDeviation,
             "the bar does not stand out from the page");
    // Mean RGB distance of every band pixel to the reference bar colour.
    double sum = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            sum += distance(image.pixel(x, y), barColour);
    const double mean = sum / (band.width() * band.height());
    QVERIFY2(mean <= BarMaxMeanDeviation,
             qPrintable(QStringLiteral("bar rows deviate by %1 on average").arg(mean)));
}

// The cursor resource is read as text to find its #define lines ending in _x_hot and _y_hot, then
// loaded as a 1-bit image.
void ArtworkTest::handCursor()
{
    const QByteArray text = readResource(defs::HandCursorResource);
    QVERIFY(!text.isEmpty());
    const auto define = [&](const char *suffix) {
        const QRegularExpression re(
            QStringLiteral("#define\\s+\\w+_%1\\s+(\\d+)").arg(QLatin1String(suffix)));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
        // Returns -1 when the define is absent.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    QCOMPARE(QPoint(define("x_hot"), define("y_hot")), defs::HandCursorHotspotPx);

    const QImage bitmap(QString::fromLatin1(defs::HandCursorResource));
    const QImage mask(QString::fromLatin1(defs::HandCursorMaskResource));
    QCOMPARE(bitmap.size(), defs::HandCursorSizePx);
    QCOMPARE(mask.size(), defs::HandCursorSizePx);
    QCOMPARE(bitmap.depth(), 1);
    // Set bits read as black.
    const auto isSet = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    int black = 0, white = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // Every outline pixel must lie in the mask. Mask pixels outside the outline count as
            // the white fill.
            if (isSet(bitmap, x, y)) {
                ++black;
                QVERIFY2(isSet(mask, x, y), qPrintable(QStringLiteral("outline pixel (%1,%2) "
                                                                      "is transparent")
                                                           .arg(x)
                                                           .arg(y)));
            } else if (isSet(mask, x, y)) {
                ++white;
            }
        }
    // The fill must be more than half the outline in pixels: 100 outline pixels need at least 51
    // fill pixels.
    QVERIFY2(black > 0 && white > black / 2, "the hand needs a black outline and a white fill");
    // The hotspot must fall on an opaque pixel of the mask.
    QVERIFY2(isSet(mask, defs::HandCursorHotspotPx.x(), defs::HandCursorHotspotPx.y()),
             "the hotspot is on a transparent pixel");
}

void ArtworkTest::windowIcon()
{
    const QImage icon(QString::fromLatin1(defs::IconResource));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), defs::IconSizePx);
    // Colours are counted as ARGB values, so one colour at two alpha levels counts twice.
    QSet<QRgb> colours;
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    // At most IconColours distinct values, and at least three.
    QVERIFY2(colours.size() <= defs::IconColours,
             qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
    QVERIFY2(colours.size() >= 3, "the icon shows no lettering on its badge");
}

void ArtworkTest::set2xIsTheSetAtTwiceTheSize_data()
{
    QTest::addColumn<QString>("resource");
    for (const char *resource : fullWindowPictures())
        QTest::newRow(resource) << QString::fromLatin1(resource);
    // Buttons are deduplicated by picture, so a picture used by several buttons gets one row.
    QSet<QString> buttons;
    for (const auto *controls : {&defs::MenuButtons, &defs::ViewerButtons})
        for (const defs::ControlDef &button : *controls)
            if (button.picture && !buttons.contains(QString::fromLatin1(button.picture))) {
                buttons.insert(QString::fromLatin1(button.picture));
                QTest::newRow(button.picture) << QString::fromLatin1(button.picture);
            }
}

void ArtworkTest::set2xIsTheSetAtTwiceTheSize()
{
    QFETCH(QString, resource);
    const QImage one = loadImage(resource);
    const QImage two = loadImage(atScale(resource, Scale2x));
    QVERIFY(!one.isNull() && !two.isNull());
    QCOMPARE(two.size(), one.size() * Scale2x);
    // The same layout: scaled down, the 2x picture is the 1x picture.
    const QImage down = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanDifference(down, one);
    QVERIFY2(
        difference <= MaxMeanDifferenceScaledDown,
        qPrintable(
            QStringLiteral("the 2x picture scaled down differs by %1 on average").arg(difference)));
    // ... and not by a shift: a picture moved by one 1x pixel differs more.
    const QImage shifted = down.copy(QRect(QPoint(1, 0), one.size()));
    QVERIFY(meanDifference(shifted, one) > difference);
}

void ArtworkTest::set2xIsSharperThanAnUpscale()
{
    QFETCH(QString, resource);
    const QImage one = loadImage(resource);
    const QImage two = loadImage(atScale(resource, Scale2x));
    QVERIFY(!one.isNull() && two.size() == one.size() * Scale2x);
    // Drawn again at twice the size, lettering and edges keep their steps; a smooth
    // upscale of the 1x picture spreads each step over two pixels.
    const QImage upscaled = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The 2x picture must have more than twice as many sharp-edge pixels as the upscale.
    const int sharp = sharpEdgePixels(two);
    const int soft = sharpEdgePixels(upscaled);
    QVERIFY2(
        sharp > 2 * soft,
        qPrintable(
            QStringLiteral("%1 sharp edge pixels at 2x, %2 in an upscale").arg(sharp).arg(soft)));
    // Nor is it the 1x picture with its pixels doubled: edges fall inside 1x pixels.
    const int blocks = two.width() * two.height() / 4;
    const int finer = finerThanOnePixel(two);
    QVERIFY2(finer >= MinFinerBlockShare * blocks,
             qPrintable(QStringLiteral("%1 of %2 blocks show detail finer than a 1x pixel")
                            .arg(finer)
                            .arg(blocks)));
}

void ArtworkTest::handCursor2x()
{
    const QByteArray text = readResource(defs::HandCursor2xResource);
    const auto define = [&](const char *suffix) {
        const QRegularExpression re(
            QStringLiteral("#define\\s+\\w+_%1\\s+(\\d+)").arg(QLatin1String(suffix)));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // The hotspot in the 2x file must match defs and equal the 1x hotspot doubled.
    QCOMPARE(QPoint(define("x_hot"), define("y_hot")), defs::HandCursor2xHotspotPx);
    QCOMPARE(defs::HandCursor2xHotspotPx, defs::HandCursorHotspotPx * Scale2x);

    const QImage bitmap(QString::fromLatin1(defs::HandCursor2xResource));
    const QImage mask(QString::fromLatin1(defs::HandCursorMask2xResource));
    const QImage mask1x(QString::fromLatin1(defs::HandCursorMaskResource));
    QCOMPARE(bitmap.size(), defs::HandCursor2xSizePx);
    QCOMPARE(mask.size(), defs::HandCursor2xSizePx);
    QCOMPARE(defs::HandCursor2xSizePx, defs::HandCursorSizePx * Scale2x);
    const auto isSet = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    int outline = 0, outside = 0, differing = 0, shape = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (isSet(bitmap, x, y)) {
                ++outline;
                outside += !isSet(mask, x, y);
            }
            shape += isSet(mask, x, y);
            // Each 2x mask pixel is compared with the 1x mask pixel it would double, at (x/2,
            // y/2).
            differing += isSet(mask, x, y) != isSet(mask1x, x / Scale2x, y / Scale2x);
        }
    QVERIFY2(outline > 0 && outside == 0, "the outline lies inside the mask");
    // At 2x the hotspot must lie on an outline pixel, not merely inside the mask.
    QVERIFY2(isSet(bitmap, defs::HandCursor2xHotspotPx.x(), defs::HandCursor2xHotspotPx.y()),
             "the hotspot is not on the finger tip outline");
    // The same hand, its stair steps smoothed: few pixels differ from the 1x hand doubled.
    QVERIFY2(differing > 0 && differing < shape / 20,
             qPrintable(QStringLiteral("%1 of %2 pixels differ from the 1x hand doubled")
                            .arg(differing)
                            .arg(shape)));
}

void ArtworkTest::iconAtDesktopSizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : defs::IconPngSizesPx)
        QTest::addRow("%d px", size) << size;
}

void ArtworkTest::iconAtDesktopSizes()
{
    QFETCH(int, size);
    const QByteArray bytes = readResource(defs::iconPngResource(size));
    // A PNG stream opens with the byte 0x89 followed by "PNG".
    QVERIFY(bytes.startsWith("\x89PNG"));
    QImage icon;
    QVERIFY(icon.loadFromData(bytes, "PNG"));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The same badge as the 32 × 32 icon of 16 colours, drawn at this size: compared
    // at the smaller of the two sizes, where both are opaque.
    const QSize common = size < defs::IconSizePx.width() ? icon.size() : defs::IconSizePx;
    const auto at = [&](const QImage &image) {
        return image.convertToFormat(QImage::Format_ARGB32)
            .scaled(common, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage mine = at(icon);
    const QImage reference = at(QImage(QString::fromLatin1(defs::IconResource)));
    int opaqueBoth = 0, opaqueEither = 0;
    double difference = 0;
    for (int y = 0; y < common.height(); ++y)
        for (int x = 0; x < common.width(); ++x) {
            const QRgb a = mine.pixel(x, y), b = reference.pixel(x, y);
            // Alpha of 128 or more counts as opaque.
            const bool opaqueA = qAlpha(a) >= 128, opaqueB = qAlpha(b) >= 128;
            opaqueEither += opaqueA || opaqueB;
            if (opaqueA && opaqueB) {
                ++opaqueBoth;
                difference += distance(a, b);
            }
        }
    QVERIFY2(double(opaqueBoth) / opaqueEither > MinIconShapeOverlap,
             "the badge has another shape");
    // Mean RGB distance over pixels opaque in both images only.
    difference /= opaqueBoth;
    QVERIFY2(
        difference < MaxIconColourDistance,
        qPrintable(QStringLiteral("colours differ from the 32 px icon by %1").arg(difference)));
}

// Creates the application and runs each slot in order. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(ArtworkTest)
#include "test_artwork.moc"
