// Unit2: the how-to-use window TForm2.
#pragma once

#include "framework/form/form.h"
#include "ui_unit2.h"

namespace velmora::app {

class TForm2 : public framework::TForm, public Ui::TForm2 {
  Q_OBJECT

 public:
  TForm2();
};

extern TForm2* Form2;

}  // namespace velmora::app
