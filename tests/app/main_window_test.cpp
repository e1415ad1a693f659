// The main window as it is laid out: the window, every control's place and caption, the
// font, the frame, focus policies, accessible names, the icon, and what resizing and
// another screen density do to it.
#include <cstring>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QFile>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include "framework/form/scaling.h"
#include "program_windows.h"
// The program icon as the program has it compiled in.
#include "icons/mainicon.xpm"

using velmora::testing::ProgramWindows;

namespace {

// A control of the stored layout (unit1.ui, the file the window is built from): its name, the
// name of the widget it sits in, its geometry and its text.
struct StoredControl {
  // Both are object names. A control directly in the client area has ClientArea as its parent; one
  // inside a panel has the panel.
  QString Name, Parent;
  // Relative to the parent widget, as QWidget::geometry() gives it, so the two can be compared
  // directly.
  QRect Geometry;
  QString Text;
};

// The controls of the client area as the layout file stores them, in its order.
QList<StoredControl> ReadStoredControls() {
  // The path is a string literal set by the build. If the file cannot be opened the whole run
  // stops, since the table of controls would have no rows.
  QFile file(QStringLiteral(VELMORA_UNIT1_UI));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot open %s", VELMORA_UNIT1_UI);
  QXmlStreamReader xml(&file);
  QList<StoredControl> controls;
  QStringList parents;       // the open <widget> elements' names, innermost last
  QList<qsizetype> indices;  // their entries in controls, or -1 outside the client area
  // Stays set until the next property begins, so the x, y, width and height elements nested in a
  // geometry property are still read under its name.
  QString property;
  // The two stacks grow at each opening widget element and shrink at each closing one, so their
  // last entries always describe the widget whose properties are being read.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"widget") {
      const QString name = xml.attributes().value(QStringLiteral("name")).toString();
      // Looked up before the widget's own name is pushed, so ClientArea itself is not listed, only
      // what lies below it.
      const bool inClientArea = parents.contains(QStringLiteral("ClientArea"));
      if (inClientArea) controls.append({name, parents.last(), {}, {}});
      // Every widget gets an entry, even one outside the client area, so that the closing element
      // can remove one from both stacks without asking which kind it was.
      indices.append(inClientArea ? controls.size() - 1 : -1);
      parents.append(name);
    } else if (xml.isEndElement() && xml.name() == u"widget") {
      parents.removeLast();
      indices.removeLast();
    } else if (xml.isStartElement() && xml.name() == u"property") {
      property = xml.attributes().value(QStringLiteral("name")).toString();
    } else if (xml.isStartElement() && !indices.isEmpty() && indices.last() >= 0) {
      // Fetched anew for each element: appending a nested control may move the list's storage, and
      // a reference kept from before would dangle.
      StoredControl& control = controls[indices.last()];
      // moveLeft() and moveTop() shift the rectangle and keep its size, where setLeft() would
      // change the width. The four values may therefore come in any order.
      if (property == u"geometry" && xml.name() == u"x") control.Geometry.moveLeft(xml.readElementText().toInt());
      if (property == u"geometry" && xml.name() == u"y") control.Geometry.moveTop(xml.readElementText().toInt());
      if (property == u"geometry" && xml.name() == u"width") control.Geometry.setWidth(xml.readElementText().toInt());
      if (property == u"geometry" && xml.name() == u"height") control.Geometry.setHeight(xml.readElementText().toInt());
      if (property == u"text" && xml.name() == u"string") control.Text = xml.readElementText();
    }
  }
  // atEnd() is also true after a parse error, so only this check tells a complete file from one
  // that broke off with part of the controls read.
  if (xml.hasError()) qFatal("%s: %s", VELMORA_UNIT1_UI, qPrintable(xml.errorString()));
  return controls;
}

// The file is read at the first call and the list then kept until the program ends, so the
// reference stays valid for the tests that share it.
const QList<StoredControl>& StoredControls() {
  static const QList<StoredControl> controls = ReadStoredControls();
  return controls;
}


// What a screen reader is told of an accessible and of everything under it, one line each,
// but the keys: role, name, states, actions, place in the window (size only while hidden), which
// window it belongs to, and whether its parent and its index there lead back to it.
QStringList AccessibleTree(QAccessibleInterface* accessible, const QWidget* topWindow) {
  quint64 stateBits = 0;
  const QAccessible::State state = accessible->state();
  // The state is a structure of bit fields, copied into one integer so that every flag appears in
  // the text. If its size ever differed from 64 bits, the copy would be wrong, so the build stops
  // instead.
  static_assert(sizeof state == sizeof stateBits);
  std::memcpy(&stateBits, &state, sizeof state);
  const QRect rect = accessible->rect();
  // Screen positions are turned into positions in the window, so that two windows at different
  // places on the screen can give equal text. With the window's corner at (200, 100), an item at
  // (205, 102) is written as (5, 2).
  const QRect place = state.invisible ? QRect(QPoint(), rect.size())  // not on the screen
                                      : rect.translated(-topWindow->mapToGlobal(QPoint(0, 0)));
  const QWindow* window = accessible->window();
  // Only the kind of window is written, since the handles and names of two compared windows differ
  // anyway.
  const QString windowName = window == nullptr                     ? QStringLiteral("none")
                             : window == topWindow->windowHandle() ? QStringLiteral("top window")
                             : window->flags().testFlag(Qt::Popup) ? QStringLiteral("popup")
                                                                   : QStringLiteral("another window");
  QAccessibleInterface* parent = accessible->parent();
  // Asks the parent for this object's index and then for the child at that index. An accessible
  // without a parent passes.
  const bool parentLeadsBack = parent == nullptr || parent->child(parent->indexOfChild(accessible)) == accessible;
  QAccessibleActionInterface* actions = accessible->actionInterface();
  QString text;
  // QDebug writes into the string and is destroyed at the end of this statement, so the text is
  // complete before it is put into the list.
  QDebug(&text).nospace() << accessible->role() << " '" << accessible->text(QAccessible::Name) << "' states "
                          << Qt::hex << stateBits << Qt::dec << " actions "
                          << (actions != nullptr ? actions->actionNames() : QStringList{}) << " at "
                          << place << " in " << windowName << " children "
                          << accessible->childCount() << (parentLeadsBack ? "" : " (not its parent's child)");
  QStringList tree{text};
  for (int i = 0; i < accessible->childCount(); ++i) {
    // Each level adds two spaces to all lines below it, so a difference in nesting shows up as a
    // difference in text.
    for (const QString& below : AccessibleTree(accessible->child(i), topWindow)) tree << QStringLiteral("  ") + below;
  }
  return tree;
}

}  // namespace

// Most tests look at the two shared forms, which init() resets before every test and every table
// row. A test that needs a form in another state, such as one asked to start maximized or scaled
// to another density, builds a TForm1 of its own and leaves the shared one alone.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { program_.reset(); }
  void init() { program_->Reset(); }

  void windowIsCentredWithItsCaptionAndFrame() {
    auto& form = ProgramWindows::Form1();
    QCOMPARE(form.windowTitle(), QStringLiteral("Velmora"));
    // 640 x 480 screen: ((640 - 254) div 2, (480 - 330) div 2).
    QCOMPARE(form.frameGeometry(), QRect(193, 75, 254, 330));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    // The two palette roles must agree, so that the window's background and the button faces have
    // one colour.
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
  }

  // Once shown and placed, the windows wait for events: nothing of theirs polls.
  void noTimerRunsOnceTheWindowsAreShown() {
    // The second form is shown as well, because a timer started by showing it would otherwise go
    // unnoticed.
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The casts give both pointers one type, which the braced list needs.
    for (const QWidget* window : {static_cast<QWidget*>(&ProgramWindows::Form1()), static_cast<QWidget*>(&help)}) {
      // Finds the timers that are children of the window at any depth; one without a parent there
      // is not looked at.
      for (const QTimer* timer : window->findChildren<QTimer*>())
        QVERIFY2(!timer->isActive(), qPrintable(window->objectName() + ": a timer of " +
                                                timer->parent()->metaObject()->className() + " runs"));
    }
  }

  void aLaunchRequestToStartMinimizedOrMaximizedStillOpensItNormal_data() {
    QTest::addColumn<int>("requested");
    QTest::newRow("minimized") << int(Qt::WindowMinimized);
    QTest::newRow("maximized") << int(Qt::WindowMaximized);
  }
  void aLaunchRequestToStartMinimizedOrMaximizedStillOpensItNormal() {
    QFETCH(int, requested);
    velmora::app::TForm1 form;  // a second instance, as a launcher would find it
    // Set before the first showing, which is where a launcher's request would be found. Show() is
    // the form's own method and has to override it.
    form.setWindowState(Qt::WindowStates(requested));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    QCOMPARE(form.frameGeometry(), QRect(193, 75, 254, 330));
  }

  void theStoredLayoutHoldsEveryControl() {
    QStringList names;
    // The names are compared with a fixed list because the geometry test takes its rows from the
    // same file: a control missing there would only mean one row fewer, not a failure. Sorting
    // makes the order in the file irrelevant.
    for (const StoredControl& control : StoredControls()) names << control.Name;
    names.sort();
    QCOMPARE(names, QStringList({"Button1", "Button2", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Label3",
                                 "Label4", "Label5", "Label6", "Label7", "Panel1", "Panel2"}));
  }

  void controlsAreWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // The byte array made by toUtf8() lives until the end of the statement, so the row name is
    // still valid while newRow() reads it.
    for (const StoredControl& c : StoredControls())
      QTest::newRow(c.Name.toUtf8().constData()) << c.Name << c.Parent << c.Geometry << c.Text;
  }
  void controlsAreWhereTheLayoutPutsThem() {
    QFETCH(QString, control);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* widget = ProgramWindows::Form1().findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    // The stored geometry is relative to this parent, so equal numbers mean the same place only if
    // the parent is the same.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->font().pixelSize(), 13);
    QVERIFY(widget->font().bold());
    // QFontInfo tells which font was really matched, where font() gives only the one asked for; a
    // substitute for a font that is not installed would fail here.
    QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Liberation Sans"));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // Labels are as wide as their text, whatever width the layout stores.
      QCOMPARE(label->text(), caption);
      QCOMPARE(label->pos(), geometry.topLeft());
      QCOMPARE(label->height(), geometry.height());
      QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(caption));
      QCOMPARE(label->buddy(), nullptr);  // a label adds no accelerator
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
      QCOMPARE(widget->geometry(), geometry);
      // The text is compared with its ampersand, so the accelerator letter is checked too. For
      // fields and panels the geometry is all that is compared.
      if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
    }
  }

  void clientAreaBeginsBelowTheMenuBar() {
    auto& form = ProgramWindows::Form1();
    // QRect::bottom() is the last row inside the rectangle: for a bar at y = 0 that is 20 high it
    // is 19, and the client area begins at 20.
    QCOMPARE(form.centralWidget()->y(), form.MainMenu1->geometry().bottom() + 1);
    QCOMPARE(form.centralWidget()->x(), 0);
  }

  void panelsHaveALoweredTwoPixelBevel() {
    for (QFrame* panel : {ProgramWindows::Form1().Panel1, ProgramWindows::Form1().Panel2}) {
      QCOMPARE(panel->frameShape(), QFrame::Panel);
      QCOMPARE(panel->frameShadow(), QFrame::Sunken);
      QCOMPARE(panel->lineWidth(), 2);
      // The policy only keeps Tab and the mouse away. Code can still give a panel the focus with
      // setFocus().
      QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }
  }

  // A field holds at most 32767 characters, the toolkit's own default: a longer paste is cut.
  void fieldsAreEmptyEditableAndHoldAShortLine() {
    auto& form = ProgramWindows::Form1();
    for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5}) {
      QVERIFY(edit->text().isEmpty());
      QVERIFY(!edit->isReadOnly());
      QVERIFY(edit->isEnabled());
      QCOMPARE(edit->maxLength(), 32767);
    }
  }

  void onlyTheFiveTabStopsTakeTheFocusFromTab() {
    auto& form = ProgramWindows::Form1();
    for (QWidget* stop : std::initializer_list<QWidget*>{form.Edit1, form.Edit2, form.Edit3, form.Button1, form.Button2})
      QCOMPARE(stop->focusPolicy(), Qt::StrongFocus);
    // Editable, reached with the mouse only.
    QCOMPARE(form.Edit4->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(form.Edit5->focusPolicy(), Qt::ClickFocus);
    // The order holds every control that can have the focus, not only the Tab stops. From Edit4,
    // Tab goes on past Edit5, wraps round, skips Panel1 and lands on Edit1.
    const QList<QWidget*> expected{form.Panel1, form.Edit1, form.Edit2, form.Edit3, form.Button1,
                                   form.Button2, form.Panel2, form.Edit4, form.Edit5};
    QCOMPARE(form.TabOrder(), expected);
  }

  // A default button could answer Enter pressed elsewhere in the window. Here a button is to
  // answer it only while it has the focus itself.
  void neitherButtonIsDefaultOrCancel() {
    for (QPushButton* button : {ProgramWindows::Form1().Button1, ProgramWindows::Form1().Button2}) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }

  void menuHasFileExitAndHelpHowToUseWithoutShortcutKeys() {
    auto& form = ProgramWindows::Form1();
    QCOMPARE(form.menuBar(), form.MainMenu1);
    const QList<QAction*> top = form.MainMenu1->actions();
    // Checked before the entries are used, since at() requires an index within the list.
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->menu(), form.File1);
    QCOMPARE(top.at(1)->menu(), form.Help1);
    QCOMPARE(form.File1->title(), QStringLiteral("&File"));
    QCOMPARE(form.Help1->title(), QStringLiteral("&Help"));
    QCOMPARE(form.File1->actions(), QList<QAction*>{form.Exit1});
    QCOMPARE(form.Help1->actions(), QList<QAction*>{form.N1});
    QCOMPARE(form.Exit1->text(), QStringLiteral("E&xit"));
    QCOMPARE(form.N1->text(), QStringLiteral("&How To Use"));
    // The letters work through the ampersands in the captions alone. A shortcut set on an action
    // would act without the menu being open and would be shown beside the item.
    for (QAction* action : form.findChildren<QAction*>()) QVERIFY(action->shortcut().isEmpty());
  }

  // The fields have no caption of their own, so the names expected for them are the short letters
  // a user reads beside them.
  void screenReadersHearTheCaptionsWithoutAmpersands_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Edit1") << "Edit1" << "A";
    QTest::newRow("Edit2") << "Edit2" << "B";
    QTest::newRow("Edit3") << "Edit3" << "C";
    QTest::newRow("Edit4") << "Edit4" << "X1";
    QTest::newRow("Edit5") << "Edit5" << "X2";
    QTest::newRow("Button1") << "Button1" << "Solve";
    QTest::newRow("Button2") << "Button2" << "Exit";
    // The panels, where the arrow keys can put the focus, by what they hold.
    QTest::newRow("Panel1") << "Panel1" << "Coefficients";
    QTest::newRow("Panel2") << "Panel2" << "Results";
  }
  void screenReadersHearTheCaptionsWithoutAmpersands() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto* widget = ProgramWindows::Form1().findChild<QWidget*>(control);
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
  }

  // The main window is bold; what sets no font of its own once the program has started (a
  // field's context menu, a box) is in the regular window face.
  void windowsWithoutAFontOfTheirOwnTakeTheRegularFace() {
    const QFont regular = QApplication::font();
    QVERIFY(!regular.bold());
    QCOMPARE(regular.pixelSize(), 13);
    QCOMPARE(regular.families(), ProgramWindows::Form1().font().families());
    QVERIFY(ProgramWindows::Form1().Edit1->font().bold());
    // createStandardContextMenu() hands the menu over to the caller, so the smart pointer deletes
    // it. The field itself is bold, which makes it a fair check that the menu does not take over
    // its font.
    const std::unique_ptr<QMenu> menu(ProgramWindows::Form1().Edit1->createStandardContextMenu());
    QVERIFY(!menu->font().bold());
    QCOMPARE(menu->font().pixelSize(), 13);
  }

  // A button's actions name the key that presses it alike: its accelerator letter as the
  // key is written, whatever its case in the caption.
  void screenReadersHearOneKeyForEveryActionOfAButton_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::newRow("Button1") << "Button1" << "Alt+S";
    QTest::newRow("Button2") << "Button2" << "Alt+X";
  }
  void screenReadersHearOneKeyForEveryActionOfAButton() {
    QFETCH(QString, control);
    QFETCH(QString, key);
    auto* widget = ProgramWindows::Form1().findChild<QWidget*>(control);
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(widget)->actionInterface();
    QVERIFY(actions != nullptr);
    // The list is compared whole and in order, so an additional action would fail as well as a
    // missing one.
    QCOMPARE(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                  QAccessibleActionInterface::setFocusAction()}));
    for (const QString& action : actions->actionNames())
      QCOMPARE(actions->keyBindingsForAction(action), QStringList{key});
  }

  // The menus and their items name their keys as the buttons do, for their action and as
  // their accelerator, whatever the case of the accelerator letter.
  void screenReadersHearOneKeyForEveryMenuAndItem_data() {
    QTest::addColumn<QString>("menu");  // empty for the menu bar
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::newRow("&File") << "" << 0 << QAccessibleActionInterface::showMenuAction() << "Alt+F";
    QTest::newRow("&Help") << "" << 1 << QAccessibleActionInterface::showMenuAction() << "Alt+H";
    QTest::newRow("E&xit") << "File1" << 0 << QAccessibleActionInterface::pressAction() << "Alt+X";
    QTest::newRow("&How To Use") << "Help1" << 0 << QAccessibleActionInterface::pressAction() << "Alt+H";
  }
  void screenReadersHearOneKeyForEveryMenuAndItem() {
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, action);
    QFETCH(QString, key);
    auto& form = ProgramWindows::Form1();
    // An empty name stands for the menu bar, whose children are the menus; any other name is
    // looked up as a menu, whose children are its items.
    QWidget* owner = menu.isEmpty() ? static_cast<QWidget*>(form.MainMenu1) : form.findChild<QMenu*>(menu);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(owner)->child(index);
    QVERIFY(item != nullptr);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QAccessibleActionInterface* actions = item->actionInterface();
    QVERIFY(actions != nullptr);
    // Each entry offers exactly one action: opening for a menu in the bar, pressing for an item.
    QCOMPARE(actions->actionNames(), QStringList{action});
    QCOMPARE(actions->keyBindingsForAction(action), QStringList{key});
    QCOMPARE(item->text(QAccessible::Accelerator), key);
  }

  // Everything else the menus tell a screen reader is what the toolkit tells of a menu bar of
  // the same captions outside a form, closed and with the File menu open at "E&xit".
  void screenReadersHearTheMenusAsTheToolkitTellsThem() {
    auto& form = ProgramWindows::Form1();
    QWidget plain;
    // The places and sizes in the compared text depend on the font, so the plain window takes the
    // form's font before anything is laid out.
    plain.setFont(form.font());
    auto* bar = new QMenuBar(&plain);
    bar->setGeometry(form.MainMenu1->geometry());
    // The captions are taken from the form's menus, so rewording one changes both sides and the
    // test still compares only what is told about them.
    QMenu* plainFile = bar->addMenu(form.File1->title());
    plainFile->addAction(form.Exit1->text());
    bar->addMenu(form.Help1->title())->addAction(form.N1->text());
    // A menu is a window of its own and does not inherit the font of the window it belongs to, so
    // each is given it explicitly.
    for (QMenu* menu : bar->findChildren<QMenu*>()) menu->setFont(form.font());
    plain.resize(form.size());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const auto tree = [](QWidget* window, QMenuBar* menuBar) {
      return AccessibleTree(QAccessible::queryAccessibleInterface(menuBar), window);
    };
    // Opens one menu, marks its first item, records the tree in that state and closes the menu
    // again, so that the next call starts from closed menus. It is used on both windows in the
    // same way, which keeps the two records comparable.
    const auto openedAtItsFirstItem = [&](QWidget* window, QMenuBar* menuBar, QMenu* menu) {
      window->activateWindow();
      // On a menu bar this also opens the menu, which is then waited for because its items have no
      // place on the screen before.
      menuBar->setActiveAction(menu->menuAction());
      if (!QTest::qWaitForWindowExposed(menu)) return QStringList{"the menu did not open"};
      menu->setActiveAction(menu->actions().constFirst());
      const QStringList opened = tree(window, menuBar);
      menu->hide();
      return opened;
    };
    const QStringList closed = tree(&plain, bar);
    QCOMPARE(closed.size(), 7);  // the bar, two menus, each with its popup and one item
    QCOMPARE(tree(&form, form.MainMenu1), closed);
    const QStringList opened = openedAtItsFirstItem(&plain, bar, plainFile);
    // Shows that opening really changes what is told; without a difference the comparison below
    // would add nothing to the closed one.
    QVERIFY(opened != closed);
    QCOMPARE(openedAtItsFirstItem(&form, form.MainMenu1, form.File1), opened);
  }

  // Their actions work as the toolkit's do: ShowMenu opens a menu and closes it again, Press
  // chooses an item.
  void screenReadersOpenTheMenusAndChooseTheirItems() {
    auto& form = ProgramWindows::Form1();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form.MainMenu1);
    const QString showMenu = QAccessibleActionInterface::showMenuAction();
    const QString press = QAccessibleActionInterface::pressAction();
    // Child 1 of the bar is Help. The same action is used twice: the first call opens the menu,
    // the second closes it.
    bar->child(1)->actionInterface()->doAction(showMenu);
    QTRY_VERIFY(form.Help1->isVisible());
    bar->child(1)->actionInterface()->doAction(showMenu);
    QTRY_VERIFY(!form.Help1->isVisible());
    // The item is pressed while its menu is closed, so a screen reader need not open the menu
    // first.
    QAccessible::queryAccessibleInterface(form.Help1)->child(0)->actionInterface()->doAction(press);
    QTRY_VERIFY(ProgramWindows::Form2().isVisible());
    // Checked before Exit is chosen, since afterwards a quit request is expected and could no
    // longer show a wrong choice.
    QVERIFY(!ProgramWindows::QuitRequested());
    QAccessible::queryAccessibleInterface(form.File1)->child(0)->actionInterface()->doAction(press);
    QTRY_VERIFY(ProgramWindows::QuitRequested());
  }

  void screenReadersMeetBothFormsAsWindowsNamedByTheirCaptions() {
    ProgramWindows::Form2().Show();  // as a screen reader meets it
    QVERIFY(ProgramWindows::WaitUntilActive(&ProgramWindows::Form2()));
    for (QWidget* form : {static_cast<QWidget*>(&ProgramWindows::Form1()),
                          static_cast<QWidget*>(&ProgramWindows::Form2())}) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form);
      QVERIFY(accessible != nullptr);
      QCOMPARE(accessible->role(), QAccessible::Window);
      // Without this, an empty title and an empty accessible name would be equal and pass.
      QVERIFY(!form->windowTitle().isEmpty());
      QCOMPARE(accessible->text(QAccessible::Name), form->windowTitle());
    }
  }

  void screenReadersHearTheMenusWithoutAmpersands() {
    auto& form = ProgramWindows::Form1();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form.MainMenu1);
    QVERIFY(bar != nullptr);
    QStringList names;
    // The names are gathered into one list so that the number of menus and their order are checked
    // along with the texts.
    for (int i = 0; i < bar->childCount(); ++i) names << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{"File", "Help"}));
    QAccessibleInterface* fileMenu = QAccessible::queryAccessibleInterface(form.File1);
    QCOMPARE(fileMenu->child(0)->text(QAccessible::Name), QStringLiteral("Exit"));
    QAccessibleInterface* helpMenu = QAccessible::queryAccessibleInterface(form.Help1);
    QCOMPARE(helpMenu->child(0)->text(QAccessible::Name), QStringLiteral("How To Use"));
  }

  void iconIsTheSixteenColourAxSquaredOnGrey() {
    const QImage icon(mainicon);
    QCOMPARE(icon.size(), QSize(32, 32));
    // Counts the entries of the colour table, not the colours in use: the table has 16, though the
    // pixels below may be only grey or black.
    QCOMPARE(icon.colorCount(), 16);
    const QRgb grey = qRgb(192, 192, 192);
    const QRgb black = qRgb(0, 0, 0);
    int strokes = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        QCOMPARE(qAlpha(pixel), 255);  // no transparent pixel
        QVERIFY2(pixel == grey || pixel == black, "only black strokes on grey");
        strokes += pixel == black ? 1 : 0;
      }
    }
    // The bounds are wide on purpose: of 1024 pixels, between 41 and 199 may be black, which rules
    // out an empty picture as well as a solid one.
    QVERIFY(strokes > 40 && strokes < 200);  // thin strokes, not a filled shape
    QCOMPARE(icon.pixel(0, 0), grey);
    // The image read from the XPM is indexed, while a pixmap gives back another format. Both sides
    // are converted to one format, so that only the colours of the pixels decide.
    const QImage expected = icon.convertToFormat(QImage::Format_ARGB32);
    for (const QIcon& used : {ProgramWindows::Form1().windowIcon(), ProgramWindows::Form2().windowIcon(),
                              QApplication::windowIcon()})
      QCOMPARE(used.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), expected);
  }

  void onTwiceTheDensityTheIconIsItsOwnPixelsDoubled() {
    const QImage icon = QImage(mainicon).convertToFormat(QImage::Format_ARGB32);
    const QIcon used = ProgramWindows::Form1().windowIcon();
    // QIcon does not enlarge a pixmap beyond the sizes it holds, so the icon must contain the 64
    // pixel version itself.
    QVERIFY(used.availableSizes().contains(QSize(64, 64)));
    const QImage doubled = used.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(doubled.size(), QSize(64, 64));
    // Integer division maps each 2 x 2 block to one source pixel: columns 0 and 1 to 0, columns 62
    // and 63 to 31. Any smoothing would give other colours at the edges of the strokes.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) QCOMPARE(doubled.pixel(x, y), icon.pixel(x / 2, y / 2));
  }

  void resizingCutsOffOrLeavesSpaceButMovesNothing_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(120, 90);
    QTest::newRow("larger") << QSize(600, 450);
  }
  // At 120 x 90 Button2, which starts at x = 144, lies wholly outside the window, and at 600 x 450
  // there is empty space around everything. The same three rectangles are expected in both cases,
  // each relative to its parent.
  void resizingCutsOffOrLeavesSpaceButMovesNothing() {
    QFETCH(QSize, size);
    auto& form = ProgramWindows::Form1();
    const QSize before = form.size();
    form.resize(size);
    QTRY_COMPARE(form.size(), size);
    QCOMPARE(form.Button2->geometry(), QRect(144, 240, 89, 33));
    QCOMPARE(form.Edit5->geometry(), QRect(40, 48, 161, 24));
    QCOMPARE(form.Panel1->geometry(), QRect(10, 8, 225, 120));
    QVERIFY(form.findChildren<QScrollBar*>().isEmpty());
    QVERIFY(form.findChildren<QAbstractScrollArea*>().isEmpty());
    // The form is shared with the tests that follow, so its size is put back.
    form.resize(before);
  }

  void keyboardFocusSelectsAllAndAClickPlacesTheCaret() {
    auto& form = ProgramWindows::Form1();
    form.Edit2->setText(QStringLiteral("12345"));
    // Moves the focus by a real Tab key, because a line edit selects its text depending on the
    // reason for which it gets the focus.
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    QCOMPARE(form.Edit2->selectedText(), QStringLiteral("12345"));

    form.Edit4->setText(QStringLiteral("67890"));
    // Six pixels from the left edge is still before the middle of the first digit, so the caret
    // goes in front of it, to position 0.
    QTest::mouseClick(form.Edit4, Qt::LeftButton, {}, QPoint(6, form.Edit4->height() / 2));
    QCOMPARE(QApplication::focusWidget(), form.Edit4);
    QVERIFY(!form.Edit4->hasSelectedText());
    QCOMPARE(form.Edit4->cursorPosition(), 0);
  }

  void selectionShowsOnlyWhileTheFieldHasTheFocus() {
    auto& form = ProgramWindows::Form1();
    form.Edit1->setText(QStringLiteral("88888888"));
    // Takes the focus away first: setFocus() on a field that already has it changes nothing, and
    // the text would then not be selected.
    form.Button1->setFocus();
    form.Edit1->setFocus(Qt::TabFocusReason);
    QVERIFY(form.Edit1->hasSelectedText());
    // The colour of the active group is the one drawn while the window is active, so its absence
    // later means the selection is no longer painted that way.
    const QColor highlight = form.Edit1->palette().color(QPalette::Active, QPalette::Highlight);
    // Looks at the painted pixels, not at hasSelectedText(), since the field may keep its
    // selection while it does not show it. One pixel of exactly this colour is enough; the flat
    // background behind the digits supplies many.
    auto showsHighlight = [&] {
      const QImage shot = form.Edit1->grab().toImage();
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          if (shot.pixelColor(x, y) == highlight) return true;
      return false;
    };
    QVERIFY(showsHighlight());
    ProgramWindows::Form2().Show();  // another window of the program takes the focus
    QVERIFY(ProgramWindows::WaitUntilActive(&ProgramWindows::Form2()));
    QVERIFY(!form.Edit1->hasFocus());
    QVERIFY(!showsHighlight());
  }

  // At 144, Button1 has its left edge at 10 * 22 / 15 = 14.7, rounded to 15, and its right edge at
  // 99 * 22 / 15 = 145.2, rounded to 145, so it is 130 wide. Edges are rounded, not widths. A
  // field's height follows the font line instead: 24 is 15 + 9 at 96, and 31 is 22 + 9 at 144.
  void layoutScalesWithTheScreenPixelsPerInch_data() {
    QTest::addColumn<double>("pixelsPerInch");
    QTest::addColumn<int>("fontPixelSize");
    QTest::addColumn<QRect>("button1");
    QTest::addColumn<QRect>("edit1");
    QTest::newRow("96: as laid out") << 96.0 << 13 << QRect(10, 240, 89, 33) << QRect(40, 16, 161, 24);
    // 20 pixels, a line of 22: edges times 22/15; the field one line of the font high.
    QTest::newRow("144") << 144.0 << 20 << QRect(15, 352, 130, 48) << QRect(59, 23, 236, 31);
  }
  void layoutScalesWithTheScreenPixelsPerInch() {
    QFETCH(double, pixelsPerInch);
    QFETCH(int, fontPixelSize);
    QFETCH(QRect, button1);
    QFETCH(QRect, edit1);
    velmora::app::TForm1 form;  // a second instance, never shown
    form.ApplyScaling(pixelsPerInch);
    QCOMPARE(form.font().pixelSize(), fontPixelSize);
    QCOMPARE(form.Button1->geometry(), button1);
    QCOMPARE(form.Edit1->geometry(), edit1);
    // A label is measured again with the scaled font, not stretched by the ratio used for the
    // other edges.
    QCOMPARE(form.Label3->width(), form.Label3->fontMetrics().horizontalAdvance(QStringLiteral("A")));
    // The stored layout is kept: back at 96 the form is as a form laid out only there.
    velmora::app::TForm1 reference;
    // The reference is scaled once, the other form to 144 and back. Equal sizes show that each
    // scaling starts from the stored layout; starting from the current one would carry its
    // rounding along.
    reference.ApplyScaling(96.0);
    form.ApplyScaling(96.0);
    QCOMPARE(form.size(), reference.size());
    QCOMPARE(form.Button1->geometry(), QRect(10, 240, 89, 33));
  }

 private:
  // Held by pointer so that the windows live from initTestCase() to cleanupTestCase(), and not as
  // long as the test object.
  std::unique_ptr<ProgramWindows> program_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
