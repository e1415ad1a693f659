// Where the toolkit's warnings go: standard error, as the toolkit itself would write them,
// but never waiting. A standard error that is a full pipe nobody reads would otherwise stop
// the program in its first warning, before any window exists and with the end signals
// unanswered; such a line is lost instead.
#pragma once

#include <QtGlobal>

class QString;

namespace velmora::framework {

// A toolkit message handler: the line as the toolkit's own handler formats it
// (QT_MESSAGE_PATTERN), written only as far as standard error takes it at once.
void WriteMessageWithoutWaiting(QtMsgType type, const QMessageLogContext& context, const QString& text);

// Writes the bytes to standard error as far as it takes them without waiting.
void WriteWithoutWaiting(const char* bytes, qsizetype size);

}  // namespace velmora::framework
