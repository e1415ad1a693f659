// The toolkit's floor for the start-up figures: an empty Qt Widgets window the size of the main
// window, built with the same compiler, flags and Qt as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(254, 330);
    window.show();
    return application.exec();
}
