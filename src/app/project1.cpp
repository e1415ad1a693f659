// PROJECT1: the start-up sequence, from the floating-point environment to the message loop and the end.
#include "app/project1.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"
#include "framework/form/error_report.h"
#include "framework/session/process_setup.h"
#include "numeric/numeric.h"

#include "command_line.h"
// The program icon MAINICON, compiled in: read from a file, the toolkit would first ask its
// image-format plugins which of them reads it.
#include "icons/mainicon.xpm"

namespace velmora::app {

void StartUp(int& argc, char** argv, std::unique_ptr<framework::TApplication>& application) {
  InitFloatEnvironment();
  ReadDecimalMark();
  application = std::make_unique<framework::TApplication>(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
  application->SetIcon(QIcon(QPixmap(mainicon)));
  application->SetTitle(QStringLiteral("Velmora"));
  application->CreateForm(Form1);
  application->CreateForm(Form2);
}

int Project1(int& argc, char** argv) {
  if (const std::optional<std::string> text = InformationText(argc, argv)) {
    const bool written = std::fputs(text->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) std::fputs("velmora: write error\n", stderr);
    return written ? 0 : 1;
  }
  // The run-time's own start: the standard descriptors and the signals, before anything
  // can write a warning or a session can ask the program to end.
  framework::PrepareProcess();
  std::unique_ptr<framework::TApplication> application;
  try {
    StartUp(argc, argv, application);
  } catch (...) {
    return framework::ReportStartupFailure(std::current_exception(),
                                           reinterpret_cast<const void*>(&StartUp));
  }
  return application->Run();
}

}  // namespace velmora::app
