// Unit1: the main window TForm1 with its handlers, and the solve command's program-wide
// variables.
#pragma once

#include "framework/form/form.h"
#include "solver/solve.h"
#include "ui_unit1.h"

namespace velmora::app {

class TForm1 : public framework::TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  TForm1();

  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Exit1Click(QObject* Sender);
  void N1Click(QObject* Sender);
};

extern TForm1* Form1;

// A, B, C, X1, X2 and their texts, as the solve command last left them.
extern SolverState SolveVariables;

}  // namespace velmora::app
