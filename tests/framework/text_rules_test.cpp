// The pure rules of the framework: scaling, accelerator letters, short texts of fields,
// the texts of the two error boxes, as given and as drawn, and what the session start
// reads from the command line and the environment.
#include <optional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include "dialog_keys.h"
#include "framework/form/edit_text.h"
#include "framework/form/error_report.h"
#include "message_label.h"
#include "framework/form/scaling.h"
#include "framework/session/process_setup.h"
#include "short_text.h"
#include "toolkit_start.h"
#include "numeric/text_to_number.h"

using namespace velmora::framework;

// Checks the framework's text and scaling rules mostly by table: Qt Test calls the slot ending in
// _data first, then runs the slot of the same name once per row, where QFETCH takes each column by
// name and type, so the two must agree on both. Slots without such a partner run once. The quoted
// error texts come from a real failed conversion, so that describing, cutting and drawing are
// tested as one chain. The command-line test changes the process environment and unsets its
// variables again before it compares.
class TextRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void fontPixelSizeFollowsScreenPixelsPerInch_data() {
    QTest::addColumn<double>("pixelsPerInch");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("96: as drawn") << 96.0 << 13;
    QTest::newRow("120: 16.25 rounds down") << 120.0 << 16;
    QTest::newRow("144: 19.5, a half, rounds up") << 144.0 << 20;
    QTest::newRow("72: 9.75") << 72.0 << 10;
    QTest::newRow("192: twice") << 192.0 << 26;
  }
  void fontPixelSizeFollowsScreenPixelsPerInch() {
    QFETCH(double, pixelsPerInch);
    QFETCH(int, pixelSize);
    // 13 is the size at 96 pixels per inch, so the expected value is 13 x pixelsPerInch / 96,
    // rounded once: 13 x 72 / 96 = 9.75 gives 10.
    QCOMPARE(ScaledFontPixelSize(13, pixelsPerInch), pixelSize);
  }

  void roundingSendsHalvesAwayFromZero_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5") << 2.5 << 3;
    // Adding 0.5 and taking the floor would give -2 here; the rule needs the sign, so that -2.5
    // mirrors 2.5.
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("2.49") << 2.49 << 2;
    QTest::newRow("0.5") << 0.5 << 1;
  }
  void roundingSendsHalvesAwayFromZero() {
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfAwayFromZero(value), rounded);
  }

  void controlEdgesScaleByTextHeight_data() {
    QTest::addColumn<QRect>("design");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("designTextHeight");
    QTest::addColumn<QRect>("scaled");
    // QRect takes left, top, width and height. The edges that get scaled are left + width and top
    // + height, here 99 and 273, not QRect::right() and bottom(), which are one less.
    QTest::newRow("design height: unchanged") << QRect(10, 240, 89, 33) << 15 << 15 << QRect(10, 240, 89, 33);
    // 22/15: left 14.67 -> 15, top 352, right 145.2 -> 145, bottom 400.4 -> 400.
    QTest::newRow("taller font") << QRect(10, 240, 89, 33) << 22 << 15 << QRect(15, 352, 130, 48);
    // 2.5: left 2.5 -> 3, top 7.5 -> 8, right 7.5 -> 8, bottom 12.5 -> 13; each edge
    // rounds on its own, so the size is not the scaled size rounded.
    QTest::newRow("halves go away from zero") << QRect(1, 3, 2, 2) << 25 << 10 << QRect(3, 8, 5, 5);
    // The factor is 10/15: left 26.67 -> 27, top 10.67 -> 11, right 201 -> 134, bottom 40 -> 26.67
    // -> 27, which leaves 134 - 27 = 107 by 27 - 11 = 16.
    QTest::newRow("smaller font") << QRect(40, 16, 161, 24) << 10 << 15 << QRect(27, 11, 107, 16);
  }
  void controlEdgesScaleByTextHeight() {
    QFETCH(QRect, design);
    QFETCH(int, textHeight);
    QFETCH(int, designTextHeight);
    QFETCH(QRect, scaled);
    QCOMPARE(ScaledRect(design, textHeight, designTextHeight), scaled);
  }

  void acceleratorLetterIsTheCharacterAfterTheFirstAmpersand_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");
    QTest::newRow("first letter") << "&Solve" << "S";
    QTest::newRow("inside") << "E&xit" << "x";
    // The doubled ampersand has to be passed over as a pair: looking only one character on would
    // find the second ampersand, or take B for the letter.
    QTest::newRow("doubled ampersand is literal") << "A&&B &Go" << "G";
    QTest::newRow("none") << "Plain" << "";
    QTest::newRow("trailing ampersand") << "End&" << "";
  }
  void acceleratorLetterIsTheCharacterAfterTheFirstAmpersand() {
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    const QChar found = DialogKeys::AcceleratorLetter(caption);
    // A null QChar stands for no letter. Turned into a QString directly it would be one zero
    // character long and differ from the empty text in the table, hence the separate case.
    QCOMPARE(found.isNull() ? QString() : QString(found), letter);
  }

  void fieldIsReadAsItsFirst255Characters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one code point, two UTF-16 units
    QTest::newRow("short") << "1.5" << "1.5";
    QTest::newRow("exactly 255") << QString(255, 'a') << QString(255, 'a');
    QTest::newRow("256 cut") << QString(256, 'a') << QString(255, 'a');
    QTest::newRow("a megabyte") << QString(1 << 20, '7') << QString(255, '7');
    // The limit counts code points, not UTF-16 units: 300 pairs are 600 units, and the 255 kept
    // are 510.
    QTest::newRow("pairs count once") << smile.repeated(300) << smile.repeated(255);
    // The pair is the 255th character but fills units 255 and 256. A cut after 255 units would
    // leave half of it, which has no valid UTF-8 form.
    QTest::newRow("pair at the edge stays whole")
        << QString(254, 'a') + smile + "b" << QString(254, 'a') + smile;
  }
  void fieldIsReadAsItsFirst255Characters() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    QLineEdit edit;
    // A QLineEdit holds 32767 characters by default and would shorten the megabyte row itself,
    // before EditText had anything to cut.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setText(text);
    QCOMPARE(QString::fromStdString(EditText(edit)), read);
  }

  void givingAFieldItsOwnTextLeavesItUntouched() {
    QLineEdit edit;
    edit.setText(QStringLiteral("1.61803398875054"));
    edit.setCursorPosition(3);
    // The spy is attached after the first setText, so it counts just the changes that SetEditText
    // makes.
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    // QLineEdit::setText moves the cursor to the end even for an equal text, so the cursor staying
    // at 3 shows that the call was left out.
    SetEditText(edit, "1.61803398875054");
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit.cursorPosition(), 3);
    QVERIFY(edit.isUndoAvailable() == false);
    // The counterpart: a different text must get through, with a single change signal.
    SetEditText(edit, "2");
    QCOMPARE(changes.count(), 1);
    QCOMPARE(edit.text(), QStringLiteral("2"));
  }

  void errorReportTextIsMessageAndFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("fault") << "Invalid floating point operation" << "Invalid floating point operation.";
    // The cut comes before the full stop is added, so the longest report is 255 + 1 = 256
    // characters.
    QTest::newRow("message cut to 255") << QString(300, 'm') << QString(255, 'm') + ".";
    QTest::newRow("empty") << "" << ".";
  }
  void errorReportTextIsMessageAndFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorReportText(message), text);
  }

  // The quoted text is drawn between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so
  // that direction marks typed into it reach no further, and its controls as their visible
  // stand-ins, so that it stays one paragraph; in the fixed words nothing changes but a
  // zero character, drawn as its symbol, and line breaks, drawn as line separators.
  void drawnMessageTextIsolatesTheQuote_data() {
    QTest::addColumn<QString>("typed");    // a field text that is not a number, or none
    QTest::addColumn<QString>("message");  // the report's text when nothing was typed
    QTest::addColumn<QString>("drawn");
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const QString rlo(QChar(0x202E));
    const QString closing = QStringLiteral("' is not a valid floating point value");
    QTest::newRow("a quote") << "a" + rlo + "b" << QString() << "'" + fsi + "a<U+202E>b" + pdi + closing + ".";
    // Controls with a symbol of their own are drawn as that symbol: line feed as U+240A, tab as
    // U+2409, carriage return as U+240D, delete as U+2421. U+0085 is written out as its code
    // instead.
    QTest::newRow("line feeds and controls in the quote")
        << "1\n\n2\t\r" + QString(QChar(0x7F)) + QChar(0x85) << QString()
        << "'" + fsi + "1" + QChar(0x240A) + QChar(0x240A) + "2" + QChar(0x2409) + QChar(0x240D) + QChar(0x2421) +
               "<U+0085>" + pdi + closing + ".";
    // The opening apostrophe takes one of the 255 characters, so 254 line feeds remain. The
    // isolate must still be closed before the full stop, though the closing apostrophe was cut
    // away.
    QTest::newRow("a quote of line feeds cut short")
        << QString(300, '\n') << QString() << "'" + fsi + QString(254, QChar(0x240A)) + pdi + ".";
    // The end of the quote comes from the range found with the error. Searching the message for an
    // apostrophe would stop after the x.
    QTest::newRow("a quote holding apostrophes") << "x' 'y" << QString() << "'" + fsi + "x' 'y" + pdi + closing + ".";
    QTest::newRow("a quote holding the closing words") << "x" + closing << QString()
                                                       << "'" + fsi + "x" + closing + pdi + closing + ".";
    // The apostrophe and 240 letters make 241 characters, which leaves 255 - 241 = 14 for the
    // closing words, and these stay outside the isolate.
    QTest::newRow("cut in the closing words") << QString(240, 'x') << QString()
                                              << "'" + fsi + QString(240, 'x') + pdi + closing.left(14) + ".";
    QTest::newRow("cut in the quote") << QString(300, 'x') << QString() << "'" + fsi + QString(254, 'x') + pdi + ".";
    // 1 + 253 + 1 = 255, so the cut falls right after the typed apostrophe. It is the last
    // character kept and looks like the closing one, yet belongs inside the isolate.
    QTest::newRow("cut in the quote after an apostrophe")
        << QString(253, 'x') + "'" + "yy" << QString() << "'" + fsi + QString(253, 'x') + "'" + pdi + ".";
    QTest::newRow("a zero character") << "a" + QString(QChar(0)) + "b" << QString()
                                      << "'" + fsi + "a" + QChar(0x2400) + "b" + pdi + closing + ".";
    QTest::newRow("no quote") << QString() << "Floating point overflow." << "Floating point overflow.";
    // The inner line break becomes a line separator, while the one at the very end is dropped, so
    // that no empty line is drawn below the text.
    QTest::newRow("line breaks") << QString() << "Exception E in\nmodule m.\n"
                                 << "Exception E in" + QString(QChar::LineSeparator) + "module m.";
  }
  void drawnMessageTextIsolatesTheQuote() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, drawn);
    // Rows without a quote pass a null QString. An empty but non-null text would count as typed
    // and go through the conversion.
    if (typed.isNull()) {
      // The empty range means no quote, so no isolate marks may appear in the result.
      QCOMPARE(DrawnMessageText(message, {}), drawn);
      return;
    }
    ErrorDescription error;
    try {
      velmora::TextToNumber(typed.toStdString());
    } catch (...) {
      // std::current_exception yields the conversion's error only while its handler is running, so
      // the description is made inside the catch block.
      error = DescribeError(std::current_exception());
    }
    // Should the conversion accept the text, nothing is caught and error keeps its initial state;
    // this comparison then fails before the drawn text is looked at.
    QCOMPARE(error.Kind, QStringLiteral("EConvertError"));
    // The message is cut and given its full stop first, then drawn. The range goes past
    // ErrorReportText unchanged, so the rows with a cut show that the isolate ends with the text
    // that is left.
    QCOMPARE(DrawnMessageText(ErrorReportText(error.Message), error.Quoted), drawn);
  }

  void accessibleMessageTextIsTheWholeMessageAsDrawn() {
    const QString text = QStringLiteral("'a") + QChar(0) + QStringLiteral("b' is not a valid floating point value.");
    // The range runs from its start to one past its end: 1 to 4 covers a, the zero character and
    // b, and leaves out the apostrophe at 4. Unlike the drawn text, this one carries no isolate
    // marks.
    QCOMPARE(AccessibleMessageText(text, {1, 4}), QStringLiteral("'a") + QChar(0x2400) + QStringLiteral("b' is not a valid floating point value."));
    QCOMPARE(AccessibleMessageText(QStringLiteral("Floating point overflow."), {}), QStringLiteral("Floating point overflow."));
    // Within the range a line feed becomes its symbol, not the line separator used for breaks in
    // the fixed words.
    QCOMPARE(AccessibleMessageText(QStringLiteral("'1\n2' is not a valid floating point value."), {1, 4}),
             QStringLiteral("'1") + QChar(0x240A) + QStringLiteral("2' is not a valid floating point value."));
  }

  // A right-to-left override typed into the field turns its own text around, never the
  // fixed words after it: they are drawn left to right, in their order.
  void anOverrideInTheQuoteCannotReorderTheFixedWords() {
    const QString closing = QStringLiteral("' is not a valid floating point value.");
    const QString text = QStringLiteral("'ab") + QChar(0x202E) + QStringLiteral("cd") + closing;
    auto advances = [&](const QString& drawn) {
      QTextLayout layout(drawn, QFont());
      QTextOption option;
      option.setTextDirection(Qt::LeftToRight);
      layout.setTextOption(option);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      // Where each character of the fixed words starts, in logical order.
      QList<qreal> lefts;
      for (qsizetype i = drawn.size() - closing.size(); i < drawn.size(); ++i)
        lefts << layout.lineAt(0).cursorToX(static_cast<int>(i));
      return lefts;
    };
    const QList<qreal> plain = advances(text);
    // This proves the premise: if the bare override did not disturb the order, the check on the
    // isolated text would show nothing.
    QVERIFY2(!std::is_sorted(plain.cbegin(), plain.cend()), "without isolation the override turns the fixed words");
    // The quote starts after the apostrophe at 0 and ends where the closing words begin: 11
    // characters less the closing's share leave index 6, one past the d.
    const QList<qreal> isolated = advances(DrawnMessageText(text, {1, text.size() - closing.size()}));
    QVERIFY(std::is_sorted(isolated.cbegin(), isolated.cend()));
    // is_sorted also accepts equal positions, as when no character had any width, so the words
    // must be seen to advance too.
    QVERIFY(isolated.first() < isolated.last());
  }

  void firstCharactersCutsBetweenCodePoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("shorter") << "abc" << 5 << "abc";
    QTest::newRow("cut") << "abcdef" << 3 << "abc";
    QTest::newRow("a pair counts once") << smile + smile + "x" << 2 << smile + smile;
    // A high surrogate without its partner must not swallow the a that follows: it counts as one
    // character and the a as the second.
    QTest::newRow("a lone surrogate counts once") << QString(QChar(0xD800)) + "ab" << 2 << QString(QChar(0xD800)) + "a";
    QTest::newRow("none") << "abc" << 0 << "";
  }
  void firstCharactersCutsBetweenCodePoints() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, first);
    QCOMPARE(FirstCharacters(text, count).toString(), first);
  }

  // The one line for a toolkit that cannot start names what is missing, from the request
  // and the toolkit's fatal message (which lists the installed plugins).
  void cannotStartLineNamesWhatIsMissing_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("says");
    QTest::newRow("nothing set") << "" << "" << "" << "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("an X display that is gone") << "" << ":42" << "" << "cannot open the X display \":42\" (DISPLAY)";
    // A named plugin decides which display is looked at: the Wayland display is set here, but xcb
    // was asked for, so it is no help.
    QTest::newRow("X asked for, no DISPLAY") << "xcb" << "" << "wayland-0" << "no X display: DISPLAY is not set";
    QTest::newRow("Wayland asked for, none there") << "wayland" << ":0" << "w-1" << "no Wayland compositor answers at \"w-1\"";
    QTest::newRow("Wayland asked for, unset") << "wayland" << "" << "" << "WAYLAND_DISPLAY is not set";
    QTest::newRow("a plugin that does not exist") << "nonesuch" << ":0" << ""
                                                  << "there is no platform plugin \"nonesuch\" (asked for by "
                                                     "QT_QPA_PLATFORM); the installed ones are xcb, offscreen, wayland";
    // Each entry of the list may carry arguments after a colon, which are not part of the plugin's
    // name. With no Wayland display set, the line speaks of the X display that was there to try.
    QTest::newRow("a list with arguments") << "wayland:foo;xcb" << ":7" << "" << "cannot open the X display \":7\"";
    // A missing plugin is the reason only if no other entry could have served; xcb is installed,
    // so its display is named.
    QTest::newRow("a list, one plugin missing") << "nonesuch;xcb" << ":7" << "" << "cannot open the X display \":7\"";
  }
  void cannotStartLineNamesWhatIsMissing() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, says);
    const QString fatal = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb, offscreen, wayland.\n");
    // The request is filled without saying where the display came from; the line then names
    // DISPLAY, as the second row expects.
    const QString line = CannotStartLine(QStringLiteral("velmora"), {platform, display, wayland}, fatal);
    QVERIFY2(line.startsWith(QStringLiteral("velmora: cannot start: ")), qPrintable(line));
    QVERIFY2(line.contains(says), qPrintable(line));
    // The toolkit's message holds several line breaks, and none of them may reach the line.
    QVERIFY(!line.contains(QLatin1Char('\n')));
  }

  // The toolkit's own -display and -platform win over the environment, and the line for a
  // display that cannot be opened names where it came from.
  void commandLineWinsOverTheEnvironment_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("givenBy");
    QTest::newRow("the environment alone") << QStringList{} << "xcb" << ":1" << "DISPLAY";
    QTest::newRow("-display") << QStringList{"-display", ":5"} << "xcb" << ":5" << "-display";
    // Both spellings are accepted and reported as -display, and options that belong to others are
    // passed over.
    QTest::newRow("--display, among others") << QStringList{"-style", "fusion", "--display", ":6"} << "xcb"
                                             << ":6" << "-display";
    QTest::newRow("-platform") << QStringList{"-platform", "wayland"} << "wayland" << ":1" << "DISPLAY";
    // The option is the last argument, so no value follows it and the environment's display stays
    // in force.
    QTest::newRow("-display without its name") << QStringList{"-display"} << "xcb" << ":1" << "DISPLAY";
  }
  void commandLineWinsOverTheEnvironment() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, givenBy);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":1");
    std::vector<QByteArray> texts{"velmora"};
    for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    // The loop takes references because argv must point into the strings held by texts; pointers
    // into copies would dangle after each turn.
    for (QByteArray& text : texts) argv.push_back(text.data());
    // As in a real main, a null pointer ends argv and is not part of the count, which is taken
    // from texts.
    argv.push_back(nullptr);
    const WindowSystemRequest request = RequestedWindowSystem(static_cast<int>(texts.size()), argv.data());
    // Unset before the comparisons, since a failing QCOMPARE returns at once and would leave both
    // variables behind for later tests.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    QCOMPARE(request.Platform, platform);
    QCOMPARE(request.Display, display);
    QCOMPARE(request.DisplayGivenBy, givenBy);
    // Just the rows that end with xcb lead to a line about the X display; the wayland row is about
    // a different one.
    if (platform == "xcb") {
      const QString line = CannotStartLine(QStringLiteral("velmora"), request, QString());
      QVERIFY2(line.contains(QStringLiteral("\"%1\" (%2)").arg(display, givenBy)), qPrintable(line));
    }
  }

  // Only absolute entries are searched for the helpers the libraries start: an empty or
  // relative one names the current folder or one under it.
  void searchPathKeepsOnlyAbsoluteEntries_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("safe");  // "-" for none left: PATH is taken away
    QTest::newRow("all absolute") << "/usr/bin:/bin" << "/usr/bin:/bin";
    QTest::newRow("empty first") << ":/usr/bin" << "/usr/bin";
    QTest::newRow("empty between") << "/usr/bin::/bin" << "/usr/bin:/bin";
    QTest::newRow("empty last") << "/usr/bin:" << "/usr/bin";
    QTest::newRow("dot and relative") << ".:bin:./x:/usr/bin" << "/usr/bin";
    QTest::newRow("only the current folder") << "." << "-";
    // An empty path is one empty entry, which means the current folder, so nothing is left of it.
    QTest::newRow("empty") << "" << "-";
  }
  void searchPathKeepsOnlyAbsoluteEntries() {
    QFETCH(QString, path);
    QFETCH(QString, safe);
    const std::optional<std::string> kept = SafeSearchPath(path.toStdString());
    // The dash keeps "no path left" apart from a path that is present but empty, which would again
    // mean the current folder.
    QCOMPARE(kept ? QString::fromStdString(*kept) : QStringLiteral("-"), safe);
  }

  // The layouts fit a 640 x 480 screen at 96 pixels per inch; a density is honoured up to
  // the one at which that screen grows to this one, never below 96.
  void fittingDensityGrowsWithTheScreen_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("640 x 480") << 640 << 480 << 96;
    // Both ratios are 1.6, and 96 x 1.6 = 153.6 is cut to 153, since 154 would need slightly more
    // than the screen has.
    QTest::newRow("1024 x 768: 153.6") << 1024 << 768 << 153;
    QTest::newRow("1280 x 1024: the width decides") << 1280 << 1024 << 192;
    // The smaller ratio wins: 1920 / 640 = 3 but 1200 / 480 = 2.5, and 96 x 2.5 = 240.
    QTest::newRow("1920 x 1200: the height decides") << 1920 << 1200 << 240;
    // The ratio of 0.5 would give 48, which the lower limit raises to 96.
    QTest::newRow("smaller than the layouts' screen") << 320 << 240 << 96;
  }
  void fittingDensityGrowsWithTheScreen() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelsPerInch);
    QCOMPARE(FittingPixelsPerInch(width, height), pixelsPerInch);
  }

  void errorReportCaptionIsTheTitleCutTo63() {
    QCOMPARE(ErrorReportCaption(QStringLiteral("Velmora")), QStringLiteral("Velmora"));
    QCOMPARE(ErrorReportCaption(QString(70, 't')), QString(63, 't'));
  }

  void startupFailureTextHasItsFiveFields_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ending");
    QTest::newRow("full stop added") << "Cannot create form Form1" << "Cannot create form Form1.\n";
    QTest::newRow("full stop kept single") << "Out of memory." << "Out of memory.\n";
  }
  void startupFailureTextHasItsFiveFields() {
    QFETCH(QString, message);
    QFETCH(QString, ending);
    // A made-up address that is only printed and never read through.
    const void* location = reinterpret_cast<const void*>(0x4010);
    const QString text = StartupFailureText(QStringLiteral("EOutOfResources"),
                                            QStringLiteral("velmora"), location, message);
    // The expected address is formatted with %p as well, because the look of a printed pointer
    // depends on the C library.
    QCOMPARE(text, QStringLiteral("Exception EOutOfResources in\nmodule velmora at ") +
                       QString::asprintf("%p", location) + ".\n" + ending);
  }
};

// Creates the application object before any slot runs, which QLineEdit and the text layout need.
// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TextRulesTest)
#include "text_rules_test.moc"
