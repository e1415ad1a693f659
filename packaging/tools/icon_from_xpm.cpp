// Writes the program's 32 x 32 icon, drawn as XPM for its windows, as the PNG an icon theme
// asks for. The pixels are copied as they are, palette included, so the desktop shows the very
// image the windows show.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.xpm OUT.png\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    QImage icon;
    if (!icon.load(source, "XPM")) {
        std::fprintf(stderr, "%s: cannot read %s as an XPM image\n", argv[0], argv[1]);
        return 1;
    }
    if (!icon.save(target, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
