#include "message_output.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include <QByteArray>
#include <QString>

namespace velmora::framework {
namespace {
std::mutex writeLock;  // the toolkit's own threads write messages too
}

void WriteWithoutWaiting(const char* bytes, qsizetype size) {
  const std::lock_guard<std::mutex> guard(writeLock);
  while (size > 0) {
    pollfd output = {STDERR_FILENO, POLLOUT, 0};
    if (poll(&output, 1, 0) != 1 || (output.revents & POLLOUT) == 0) return;
    // A pipe that polls writable has room for PIPE_BUF bytes; a larger write could wait.
    const ssize_t written =
        write(STDERR_FILENO, bytes, static_cast<size_t>(std::min<qsizetype>(size, PIPE_BUF)));
    if (written <= 0) return;
    bytes += written;
    size -= written;
  }
}

void WriteMessageWithoutWaiting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QByteArray line = (qFormatLogMessage(type, context, text) + u'\n').toLocal8Bit();
  WriteWithoutWaiting(line.constData(), line.size());
}

}  // namespace velmora::framework
