// A second reference beside the empty window: the same window showing one short line of text.
// Drawing any text makes Qt initialise fontconfig and load a font, which the empty window never
// does; the difference between the two is that cost, paid by every window that shows a word.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text"));
    window.resize(254, 330);
    auto *label = new QLabel(QStringLiteral("A"), &window);
    label->move(16, 20);
    window.show();
    return application.exec();
}
