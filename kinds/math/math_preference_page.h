// The preference page "Dravelin Math": whether math results are rendered as
// images, whether the programs' windows are hidden, the latex and dvipng
// programs and the folder the rendering works in.
#pragma once

#include "dialogs/preferences/preference_page.h"

namespace quillane {

class DravelinMathPreferencePage : public PreferencePage {
public:
    explicit DravelinMathPreferencePage(wxWindow* parent);
};

} // namespace quillane
