#include "message_label.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace velmora::framework {
namespace {

constexpr QChar kSymbolForNull(0x2400);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

// A line holds about this many average characters before the text wraps.
constexpr int kLineCharacters = 50;

QTextLayout& LaidOut(QTextLayout& layout, const QFont& font, int width) {
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);  // the fixed words are English
  layout.setFont(font);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal top = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, top));
    top += line.height();
  }
  layout.endLayout();
  return layout;
}

}  // namespace

QString AccessibleMessageText(const QString& text) {
  QString shown = text;
  shown.replace(QChar(0), kSymbolForNull);
  return shown;
}

QString DrawnMessageText(const QString& text, QuotedRange quoted) {
  // The full stop the report adds stays outside the quoted range.
  const bool stop = text.endsWith(QLatin1Char('.'));
  const QString message = stop ? text.chopped(1) : text;
  const qsizetype end = std::min(quoted.End, message.size());
  const qsizetype begin = std::min(quoted.Begin, end);
  QString drawn = AccessibleMessageText(message);
  if (begin < end) {
    drawn.insert(end, kPopDirectionalIsolate);
    drawn.insert(begin, kFirstStrongIsolate);
  }
  if (stop) drawn += QLatin1Char('.');
  while (drawn.endsWith(QLatin1Char('\n'))) drawn.chop(1);  // no empty last line
  drawn.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return drawn;
}

MessageLabel::MessageLabel(const QString& text, QuotedRange quoted, QWidget* parent)
    : QLabel(AccessibleMessageText(text), parent), drawn_(DrawnMessageText(text, quoted)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int MessageLabel::LongestLine() const {
  return QFontMetrics(font()).averageCharWidth() * kLineCharacters;
}

int MessageLabel::heightForWidth(int width) const {
  QTextLayout layout(drawn_);
  return static_cast<int>(std::ceil(LaidOut(layout, font(), std::max(1, width)).boundingRect().height()));
}

QSize MessageLabel::minimumSizeHint() const {
  QTextLayout layout(drawn_);
  LaidOut(layout, font(), LongestLine());
  qreal widest = 0;
  for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
  const int width = std::min(LongestLine(), static_cast<int>(std::ceil(widest)));
  return QSize(width, heightForWidth(width));
}

QSize MessageLabel::sizeHint() const { return minimumSizeHint(); }

void MessageLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  QTextLayout layout(drawn_);
  LaidOut(layout, font(), width()).draw(&painter, QPointF(0, 0));
}

}  // namespace velmora::framework
