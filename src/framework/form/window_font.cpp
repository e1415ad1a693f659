#include "window_font.h"

#include <QFontInfo>
#include <QStringList>

namespace velmora::framework {
namespace {

const QString kFace = QStringLiteral("Liberation Sans");

// Whether the face is installed, asked once with the first font the program makes: that one
// is resolved at once anyway, to measure the layout.
bool FaceInstalled(const QFont& font) {
  static const bool installed = QFontInfo(font).family() == kFace;
  return installed;
}

}  // namespace

QFont WindowFont(bool bold, int pixelSize) {
  QFont font(kFace);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  // The one face resolves faster than a list with a style hint; the list is for machines
  // that lack it.
  if (!FaceInstalled(font)) {
    font.setFamilies({kFace, QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
  }
  return font;
}

}  // namespace velmora::framework
