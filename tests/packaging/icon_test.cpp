// The program icon and the icon-theme sizes made for the desktop: the 32 x 32 icon keeps its
// rules (16 colours, black strokes on grey 192, nothing transparent), and every other size shows
// the same design.
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QTest>

namespace {

const QRgb kBackground = qRgb(192, 192, 192);
const QRgb kStroke = qRgb(0, 0, 0);

QString themeIcon(int size)
{
    return QStringLiteral(VELMORA_ICON_BUILD_DIR "/%1x%1/apps/" VELMORA_APP_ID ".png").arg(size);
}

QImage load(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        qFatal("cannot read the icon %s", qPrintable(path));
    return image;
}

// Which pixels are drawn rather than background, as a grid of the image's size: clearly darker
// than the grey, so that the smoothed edges of a rendered stroke count as stroke too.
QList<bool> strokeMask(const QImage& image)
{
    QList<bool> mask;
    mask.reserve(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.append(qGray(image.pixel(x, y)) < 160);
    return mask;
}

// The share of the set pixels of `from` that have a set pixel of `to` within one pixel: a
// rendering may shift a stroke by a pixel, but a different drawing misses most of them.
double coveredWithinOnePixel(const QList<bool>& from, const QList<bool>& to, int side)
{
    int set = 0;
    int covered = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!from[y * side + x])
                continue;
            ++set;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < side && ny < side && to[ny * side + nx];
                }
            covered += near ? 1 : 0;
        }
    }
    return set == 0 ? 0.0 : double(covered) / set;
}

} // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void programIconKeepsItsRules_data();
    void programIconKeepsItsRules();
    void everySizeShowsTheSameDesign_data();
    void everySizeShowsTheSameDesign();
};

void IconTest::programIconKeepsItsRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("drawn for the windows") << QStringLiteral(VELMORA_MAINICON_XPM);
    QTest::newRow("installed for the desktop") << themeIcon(32);
}

void IconTest::programIconKeepsItsRules()
{
    QFETCH(QString, path);
    const QImage icon = load(path);

    QCOMPARE(icon.size(), QSize(32, 32));
    if (icon.format() == QImage::Format_Indexed8 || icon.format() == QImage::Format_Mono)
        QVERIFY2(icon.colorCount() <= 16, qPrintable(QString("a palette of %1 colours").arg(icon.colorCount())));

    QSet<QRgb> colours;
    int strokePixels = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 255, qPrintable(QString("pixel %1,%2 is not opaque").arg(x).arg(y)));
            colours.insert(pixel);
            strokePixels += pixel == kStroke ? 1 : 0;
        }
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString("%1 colours").arg(colours.size())));

    // The square is grey 192 to its edges; what is drawn on it is black and nothing else.
    for (int i = 0; i < 32; ++i) {
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)})
            QVERIFY2(icon.pixel(edge) == kBackground,
                     qPrintable(QString("edge pixel %1,%2 is #%3, not grey 192")
                                    .arg(edge.x()).arg(edge.y()).arg(icon.pixel(edge) & 0xffffff, 6, 16, QChar('0'))));
    }
    QCOMPARE(colours, (QSet<QRgb>{kBackground, kStroke}));

    // Letters need ink, and a thin stroke never fills a 3 x 3 block.
    QVERIFY2(strokePixels >= 20, qPrintable(QString("only %1 black pixels").arg(strokePixels)));
    for (int y = 0; y + 2 < 32; ++y)
        for (int x = 0; x + 2 < 32; ++x) {
            bool filled = true;
            for (int dy = 0; dy < 3 && filled; ++dy)
                for (int dx = 0; dx < 3 && filled; ++dx)
                    filled = icon.pixel(x + dx, y + dy) == kStroke;
            QVERIFY2(!filled, qPrintable(QString("a 3 x 3 black block at %1,%2: strokes are not thin").arg(x).arg(y)));
        }
}

void IconTest::everySizeShowsTheSameDesign_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {VELMORA_RENDERED_ICON_SIZES})
        QTest::newRow(qPrintable(QString("%1x%1").arg(size))) << size;
}

void IconTest::everySizeShowsTheSameDesign()
{
    QFETCH(int, size);
    const QImage icon = load(themeIcon(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(qAlpha(icon.pixel(x, y)) == 255, qPrintable(QString("pixel %1,%2 is not opaque").arg(x).arg(y)));
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(icon.pixel(corner), kBackground);

    // Seen at 32 x 32, its strokes lie where the program icon's are, and the other way round.
    const QList<bool> program = strokeMask(load(QStringLiteral(VELMORA_MAINICON_XPM)));
    const QImage at32 = size == 32 ? icon : icon.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QList<bool> drawn = strokeMask(at32);
    const double programInDrawing = coveredWithinOnePixel(program, drawn, 32);
    const double drawingInProgram = coveredWithinOnePixel(drawn, program, 32);
    QVERIFY2(programInDrawing >= 0.85,
             qPrintable(QString("only %1% of the program icon's strokes are in this size").arg(programInDrawing * 100)));
    QVERIFY2(drawingInProgram >= 0.85,
             qPrintable(QString("only %1% of this size's strokes are in the program icon").arg(drawingInProgram * 100)));
}

QTEST_APPLESS_MAIN(IconTest)
#include "icon_test.moc"
