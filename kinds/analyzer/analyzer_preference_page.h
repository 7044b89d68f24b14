// The preference page "Dravelin Analyzer": whether analyzer results are
// rendered as images, and the Inkscape program and folder that render them.
#pragma once

#include "dialogs/preferences/preference_page.h"

namespace quillane {

class DravelinAnalyzerPreferencePage : public PreferencePage {
public:
    // Computes the default Inkscape program afresh, then builds the rows.
    explicit DravelinAnalyzerPreferencePage(wxWindow* parent);
};

} // namespace quillane
