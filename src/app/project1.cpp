#include "app/project1.h"

#include <exception>

#include <QGuiApplication>
#include <QIcon>

#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"
#include "framework/form/error_report.h"
#include "framework/session/process_setup.h"
#include "numeric/numeric.h"

namespace velmora::app {

void StartUp(int& argc, char** argv, std::unique_ptr<framework::TApplication>& application) {
  InitFloatEnvironment();
  ReadDecimalMark();
  application = std::make_unique<framework::TApplication>(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
  application->SetIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
  application->SetTitle(QStringLiteral("Velmora"));
  application->CreateForm(Form1);
  application->CreateForm(Form2);
}

int Project1(int& argc, char** argv) {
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
