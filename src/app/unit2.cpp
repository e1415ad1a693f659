// Unit2: the how-to-use window TForm2.
#include "app/unit2.h"

namespace velmora::app {

TForm2* Form2 = nullptr;

namespace {
// DeferLayout and FinishLayout both take this one style, so the settings cannot differ before and
// after the controls are made.
constexpr framework::FormStyle kStyle{.BoldFont = false, .MinimizeButton = false, .StaysOnTop = true,
                                      .VisibleAtCreation = false};
}

TForm2::TForm2() { DeferLayout(kStyle); }

void TForm2::BuildLayout() {
  setupUi(this);
  FinishLayout(kStyle);
}

}  // namespace velmora::app
