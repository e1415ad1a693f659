// Unit2: the how-to-use window TForm2. It exists, hidden, from start-up; its controls are
// made when it is first shown.
#pragma once

#include "framework/form/form.h"
#include "ui_unit2.h"

namespace velmora::app {

class TForm2 : public framework::TForm, public Ui::TForm2 {
  Q_OBJECT

 public:
  TForm2();

 protected:
  void BuildLayout() override;
};

extern TForm2* Form2;

}  // namespace velmora::app
