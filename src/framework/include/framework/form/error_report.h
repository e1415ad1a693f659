// How an error reaches the user: the application-level error report for an error that a
// handler lets through, and the start-up failure box for one that happens before the
// message loop runs.
#pragma once

#include <exception>

#include <QString>

namespace velmora::framework {

// Where a message quotes the user's text: [Begin, End) in UTF-16 units; empty when it
// quotes none.
struct QuotedRange {
  qsizetype Begin = 0;
  qsizetype End = 0;
};

struct ErrorDescription {
  QString Kind;        // the error's class name without namespace, e.g. "EConvertError"
  QString Message;     // the message as UTF-8, whole
  QuotedRange Quoted;  // where the message quotes the user's text, as the error says
};

ErrorDescription DescribeError(std::exception_ptr error);

// The report's caption: the application title, at most 63 characters.
QString ErrorReportCaption(const QString& title);

// The report's text: the message (at most 255 characters) and a full stop.
QString ErrorReportText(const QString& message);

// Shows the report and returns once the user has closed it. While it is open every
// window of the program is blocked; afterwards the window that was active is active again
// with its focused control.
void ShowErrorReport(const QString& title, const QString& message, QuotedRange quoted = {});

// "Exception <kind> in\nmodule <module> at <location>.\n<message><full stop>\n", the full
// stop only when the message does not already end with one.
QString StartupFailureText(const QString& kind, const QString& module, const void* location,
                           const QString& message);

// Shows the "Application Error" box for an error before the message loop and gives the
// exit code the process ends with: 1.
int ReportStartupFailure(std::exception_ptr error, const void* location);

}  // namespace velmora::framework
