// The text of a message box, drawn whole and as written. A word wider than the line is
// broken anywhere rather than cut off; a text the message quotes is drawn isolated, so
// that direction marks in it cannot reorder the fixed words around it, and its line breaks
// and other controls show as their visible stand-ins, so it stays one paragraph. The
// label's own text, which screen readers get, is the message as drawn without the
// isolation marks.
#pragma once

#include <QLabel>
#include <QString>

#include "framework/form/error_report.h"

namespace velmora::framework {

// The text as screen readers get it: the quoted range with its controls shown as their
// stand-ins, and a zero character, which the accessibility bus cannot carry, as U+2400
// SYMBOL FOR NULL, as drawn.
QString AccessibleMessageText(const QString& text, QuotedRange quoted);

// The text as drawn: the accessible text with the quoted range between FIRST STRONG
// ISOLATE and POP DIRECTIONAL ISOLATE, and its line breaks as line separators.
QString DrawnMessageText(const QString& text, QuotedRange quoted);

class MessageLabel : public QLabel {
 public:
  MessageLabel(const QString& text, QuotedRange quoted, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  // The longest line before the text wraps, in pixels of the label's font.
  int LongestLine() const;

  // The label asks for no more than room: its lines wrap within room's width, and what
  // would go below room's height is cut off.
  void KeepWithin(const QSize& room) { room_ = room; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString drawn_;
  QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

}  // namespace velmora::framework
