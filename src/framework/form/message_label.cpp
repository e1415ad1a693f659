#include "message_label.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include "numeric/visible_text.h"

namespace velmora::framework {
namespace {

constexpr QChar kSymbolForNull(0x2400);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

// A line holds about this many average characters before the text wraps.
constexpr int kLineCharacters = 50;

// A message in its three parts: the fixed words before and after the quoted range, and the
// quoted text with every character that would act instead of showing itself (a line break,
// a control) replaced by its visible stand-in. The fixed words keep their own line breaks;
// a zero character, which the accessibility bus cannot carry, shows as its symbol anywhere.
struct ShownMessage {
  ShownMessage(const QString& message, QuotedRange range) {
    const qsizetype end = std::min(range.End, message.size());
    const qsizetype begin = std::min(range.Begin, end);
    before = WithoutZero(message.first(begin));
    const QByteArray typed = message.sliced(begin, end - begin).toUtf8();
    const std::string visible =
        VisibleText(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    quoted = QString::fromUtf8(visible.data(), static_cast<qsizetype>(visible.size()));
    after = WithoutZero(message.sliced(end));
  }
  static QString WithoutZero(QString text) { return text.replace(QChar(0), kSymbolForNull); }
  QString Joined() const { return before + quoted + after; }

  QString before;
  QString quoted;
  QString after;
};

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

QString AccessibleMessageText(const QString& text, QuotedRange quoted) { return ShownMessage(text, quoted).Joined(); }

QString DrawnMessageText(const QString& text, QuotedRange quoted) {
  // The full stop the report adds stays outside the quoted range.
  const bool stop = text.endsWith(QLatin1Char('.'));
  const ShownMessage shown(stop ? text.chopped(1) : text, quoted);
  QString drawn = shown.quoted.isEmpty()
                      ? shown.Joined()
                      : shown.before + kFirstStrongIsolate + shown.quoted + kPopDirectionalIsolate + shown.after;
  if (stop) drawn += QLatin1Char('.');
  while (drawn.endsWith(QLatin1Char('\n'))) drawn.chop(1);  // no empty last line
  drawn.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return drawn;
}

MessageLabel::MessageLabel(const QString& text, QuotedRange quoted, QWidget* parent)
    : QLabel(AccessibleMessageText(text, quoted), parent), drawn_(DrawnMessageText(text, quoted)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int MessageLabel::LongestLine() const {
  return std::max(1, std::min(QFontMetrics(font()).averageCharWidth() * kLineCharacters, room_.width()));
}

int MessageLabel::heightForWidth(int width) const {
  QTextLayout layout(drawn_);
  const qreal height = LaidOut(layout, font(), std::max(1, width)).boundingRect().height();
  return std::min(static_cast<int>(std::ceil(height)), std::max(1, room_.height()));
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
