// Unit1: the main window TForm1, its layout, its handlers (Solve, Exit, the menu) and the solve variables.
#include "app/unit1.h"

#include "app/unit2.h"
#include "framework/form/application.h"
#include "framework/form/edit_text.h"
#include "framework/form/handlers.h"

namespace velmora::app {

// Null until StartUp in project1.cpp creates the window, so code that runs earlier must not follow
// it.
TForm1* Form1 = nullptr;
SolverState SolveVariables;

TForm1::TForm1() {
  // Must come before the Bind calls, which take the buttons and menu actions it sets up.
  setupUi(this);
  FinishLayout({.BoldFont = true, .MinimizeButton = true, .StaysOnTop = false,
                .VisibleAtCreation = true});
  framework::Bind(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  framework::Bind(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  framework::Bind(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  framework::Bind(N1, &QAction::triggered, this, &TForm1::N1Click);
}

// Solve puts its answers in the program-wide SolveVariables, and the two result boxes are then
// filled from there. An exception out of Solve would skip both SetEditText calls and leave the
// boxes as they were.
void TForm1::Button1Click([[maybe_unused]] QObject* Sender) {
  Solve(SolveVariables, framework::EditText(*Edit1), framework::EditText(*Edit2),
        framework::EditText(*Edit3));
  framework::SetEditText(*Edit4, SolveVariables.X1Text);
  framework::SetEditText(*Edit5, SolveVariables.X2Text);
}

void TForm1::Button2Click([[maybe_unused]] QObject* Sender) { framework::Application->Terminate(); }

void TForm1::Exit1Click([[maybe_unused]] QObject* Sender) { framework::Application->Terminate(); }

// StartUp creates Form2 after Form1, so this counts on start-up having finished.
void TForm1::N1Click([[maybe_unused]] QObject* Sender) { Form2->Show(); }

}  // namespace velmora::app
