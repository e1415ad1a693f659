// Closes the next message box from the test while recording what it showed, for tests
// that cause an error report and go on.
#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace velmora::testing {

struct SeenMessageBox {
  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  Qt::TextFormat textFormat = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
  QPointer<QWidget> parent;
};

class MessageBoxWatcher : public QObject {
 public:
  // whileOpen runs once the box is up, before its OK is pressed.
  explicit MessageBoxWatcher(std::function<void(QMessageBox&)> whileOpen = {})
      : whileOpen_(std::move(whileOpen)) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }

  const SeenMessageBox& Seen() const { return seen_; }
  int BoxesSeen() const { return boxes_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == lastBox_) return;
    lastBox_ = box;
    ++boxes_;
    seen_.shown = true;
    seen_.caption = box->windowTitle();
    seen_.text = box->text();
    seen_.icon = box->icon();
    seen_.textFormat = box->textFormat();
    seen_.modality = box->windowModality();
    seen_.parent = box->parentWidget();
    seen_.buttons.clear();
    for (QAbstractButton* button : box->buttons()) seen_.buttons.append(box->standardButton(button));
    if (whileOpen_) whileOpen_(*box);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  std::function<void(QMessageBox&)> whileOpen_;
  QTimer timer_;
  QPointer<QMessageBox> lastBox_;
  SeenMessageBox seen_;
  int boxes_ = 0;
};

}  // namespace velmora::testing
