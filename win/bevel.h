// A bevel drawn as a sunken line along the top edge of its bounds: Windows'
// own etched horizontal line (a STATIC control with SS_ETCHEDHORZ).
#pragma once

#include "win/control.h"

namespace fenwisp {

class Bevel : public Control {
 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override { return SS_ETCHEDHORZ; }
  bool DrawsText() const override { return false; }
  SIZE SizeAt(int dpi) const override;
};

}  // namespace fenwisp
