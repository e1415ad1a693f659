// The window font: Liberation Sans alone where it is installed, the list of faces that stand
// in for it where it is missing. Run once with the system's fonts and once with a font
// configuration that holds DejaVu only (WINDOW_FONT_FACE_MISSING=1).
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "window_font.h"

using velmora::framework::WindowFont;

class WindowFontTest : public QObject {
  Q_OBJECT

 private slots:
  void oneFaceWhereItIsInstalledTheListWhereItIsMissing() {
    const bool missing = qEnvironmentVariableIntValue("WINDOW_FONT_FACE_MISSING") == 1;
    QCOMPARE(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")), !missing);
    const QFont font = WindowFont(true, 13);
    QCOMPARE(font.pixelSize(), 13);
    QVERIFY(font.bold());
    if (missing) {
      QCOMPARE(font.families(), QStringList({"Liberation Sans", "Arimo", "Arial", "Helvetica", "Nimbus Sans",
                                             "DejaVu Sans"}));
      QCOMPARE(font.styleHint(), QFont::SansSerif);
      QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    } else {
      QCOMPARE(font.families(), QStringList({"Liberation Sans"}));
      QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    }
    // Later fonts take the same decision.
    QCOMPARE(WindowFont(false, 20).families(), font.families());
  }
};

QTEST_MAIN(WindowFontTest)
#include "window_font_test.moc"
