// Long and odd pasted texts in the coefficient fields of the real main window (offscreen
// platform): a megabyte, any Unicode, control characters. A field holds at most 32767
// characters (UTF-16 units, the toolkit's count), so a longer paste is cut there; each field
// is read as its first 255 characters, and the error report carries exactly the message for
// the text as read, quoting it as typed.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"
#include "numeric/numeric.h"

namespace velmora {
namespace {

constexpr qsizetype kMegabyte = 1 << 20;
constexpr qsizetype kFieldCapacity = 32767;

// The first `count` characters (code points) of a text; a surrogate pair is one character.
QString FirstCharacters(const QString& text, int count) {
  qsizetype end = 0;
  for (int n = 0; n < count && end < text.size(); ++n)
    end += (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) ? 2 : 1;
  return text.left(end);
}

qsizetype CodePoints(const QString& text) { return text.toUcs4().size(); }

QString Repeat(const QString& unit, qsizetype utf16Length) {
  QString out;
  out.reserve(utf16Length + unit.size());
  while (out.size() < utf16Length) out += unit;
  return out;
}

}  // namespace

class OddInputTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void pastedText_data();
  void pastedText();

 private:
  QString SolveAndTakeReport();

  std::unique_ptr<framework::TApplication> application_;
};

void OddInputTest::initTestCase() {
  InitFloatEnvironment();
  static int argc = 1;
  static char name[] = "odd_input_test";
  static char* argv[] = {name, nullptr};
  application_ = std::make_unique<framework::TApplication>(argc, argv);
  application_->SetTitle(QStringLiteral("Velmora"));
  application_->CreateForm(app::Form1);
  application_->CreateForm(app::Form2);
  app::Form1->show();
  app::Form1->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(app::Form1));
}

void OddInputTest::cleanupTestCase() { application_.reset(); }

// Presses Solve and gives the text of the error report it opens, or an empty text when
// none opens; the report is closed as soon as it shows.
QString OddInputTest::SolveAndTakeReport() {
  QString report;
  QTimer closer;
  closer.setInterval(5);
  connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      report = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start();
  QTest::mouseClick(app::Form1->Button1, Qt::LeftButton);
  return report;
}

void OddInputTest::pastedText_data() {
  QTest::addColumn<int>("field");  // 1, 2 or 3: A, B or C
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("a");  // the other two fields
  QTest::addColumn<QString>("b");
  QTest::addColumn<QString>("x1");  // roots when the solve succeeds; empty when it must fail
  QTest::addColumn<QString>("x2");

  const QString emoji = QString::fromUcs4(U"\U0001F600");
  QTest::newRow("a megabyte of letters in A") << 1 << Repeat("abc", kMegabyte) << "0" << "-4" << "" << "";
  QTest::newRow("a megabyte of zeros in B: B = 0") << 2 << Repeat("0", kMegabyte) << "1" << "-4" << "2" << "-2";
  QTest::newRow("C = -4 and a megabyte of spaces") << 3 << "-4" + Repeat(" ", kMegabyte) << "1" << "0" << "2" << "-2";
  QTest::newRow("a megabyte of emoji: the cut falls between pairs")
      << 1 << Repeat(emoji, kMegabyte) << "0" << "-4" << "" << "";
  QTest::newRow("254 letters and an emoji at the cut") << 1 << Repeat("y", 254) + emoji + "zz" << "0" << "-4" << "" << "";
  QTest::newRow("scripts, combining marks, directions")
      << 2 << QString::fromUtf8("\u0661\u0662 \u00BD e\u0301 \u200F\u05D0\u05D1 \u4E2D\u6587 \uFEFF\uFFFD \U00010348")
      << "1" << "-4" << "" << "";
  QTest::newRow("a decimal mark of another script") << 3 << QString::fromUtf8("1\u066B5") << "1" << "0" << "" << "";
  QTest::newRow("tab, line breaks, escape") << 1 << QString::fromUtf8("1\t2\r\n3\x1b[2J\x01\x7f\u0085\u2028") << "0"
                                            << "-4" << "" << "";
  QTest::newRow("a tab before a number") << 2 << "\t1" << "1" << "-4" << "" << "";
  QTest::newRow("a zero character") << 1 << QString(QChar(0)) + "1" << "0" << "-4" << "" << "";
  QTest::newRow("a lone surrogate") << 1 << QString(QChar(0xD800)) + "1" << "0" << "-4" << "" << "";
}

void OddInputTest::pastedText() {
  QFETCH(int, field);
  QFETCH(QString, pasted);
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(QString, x1);
  QFETCH(QString, x2);

  QLineEdit* const coefficients[] = {app::Form1->Edit1, app::Form1->Edit2, app::Form1->Edit3};
  QLineEdit* const target = coefficients[field - 1];
  int other = 0;
  for (QLineEdit* edit : coefficients) {
    if (edit == target) continue;
    edit->setText(other++ == 0 ? a : b);
  }
  app::Form1->Edit4->setText(QStringLiteral("before"));
  app::Form1->Edit5->setText(QStringLiteral("before"));

  target->clear();
  QApplication::clipboard()->setText(pasted);
  target->setFocus();
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
  const QString held = target->text();
  const qint64 pasteTime = timer.restart();
  QVERIFY2(!held.isEmpty(), "the paste put nothing into the field");
  const QString report = SolveAndTakeReport();
  // Shown, not judged: a timing is no test on a shared machine.
  qInfo("pasted %lld characters, the field holds %lld; paste %lld ms, solve and report %lld ms",
        static_cast<long long>(pasted.size()), static_cast<long long>(held.size()),
        static_cast<long long>(pasteTime), static_cast<long long>(timer.elapsed()));

  // The field keeps what it took, cut at its capacity but never inside a character; the
  // command read its first 255 characters.
  qsizetype cut = kFieldCapacity;
  if (pasted.size() > cut && pasted.at(cut - 1).isHighSurrogate() && pasted.at(cut).isLowSurrogate()) --cut;
  QCOMPARE(held, pasted.left(cut));
  QCOMPARE(target->text(), held);
  const QString read = FirstCharacters(held, 255);
  const std::string* texts[] = {&app::SolveVariables.AText, &app::SolveVariables.BText, &app::SolveVariables.CText};
  const QString stored = QString::fromStdString(*texts[field - 1]);
  QCOMPARE(CodePoints(stored), CodePoints(read));
  QVERIFY2(stored.isValidUtf16(), "the text as read is not well-formed");

  if (!x1.isEmpty()) {
    QCOMPARE(report, QString());
    QCOMPARE(app::Form1->Edit4->text(), x1);
    QCOMPARE(app::Form1->Edit5->text(), x2);
    return;
  }
  const QString expected =
      FirstCharacters(QStringLiteral("'") + stored + QStringLiteral("' is not a valid floating point value"), 255) +
      QStringLiteral(".");
  QCOMPARE(report, expected);
  QVERIFY(CodePoints(report) <= 256);
  if (held.isValidUtf16()) QCOMPARE(stored, read);
  QCOMPARE(app::Form1->Edit4->text(), QStringLiteral("before"));
  QCOMPARE(app::Form1->Edit5->text(), QStringLiteral("before"));
}

}  // namespace velmora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;  // private (0700), as Qt wants its runtime folder
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  QApplication toolkit(argc, argv);
  velmora::OddInputTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "odd_input_test.moc"
