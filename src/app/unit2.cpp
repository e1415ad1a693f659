// Unit2: the how-to-use window TForm2.
#include "app/unit2.h"

namespace velmora::app {

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  setupUi(this);
  FinishLayout({.boldFont = false, .minimizeButton = false, .staysOnTop = true,
                .visibleAtCreation = false});
}

}  // namespace velmora::app
