/*
 * Builds the page's editors for rendering the result and for Inkscape's program and temporary
 * folder, each tied to a setting by its key. The path editor's default is worked out from the
 * search path whenever the page is made.
 */
#include "kinds/analyzer/analyzer_preference_page.h"

#include "settings/platform_names.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "document/utf8_text.h"
#include "kinds/analyzer/analyzer_image.h"

namespace quillane {

DravelinAnalyzerPreferencePage::DravelinAnalyzerPreferencePage(wxWindow* parent)
    : PreferencePage(parent, L"Dravelin Analyzer")
{
    // Must come before the path editor is made, which reads this computed default.
    computeDefaultInkscapePath();
    const std::wstring extension = widenUtf8(executableExtension());
    addFieldEditor(new BooleanFieldEditor(this, L"AnalyzerSvgRendering", L"Render analyzer result as image", true));
    addFieldEditor(new BooleanFieldEditor(this, L"HideInkscapeExecution", L"Hide render execution windows", false));
    // The filter pairs a label with a pattern, split by bars: ".exe" gives "*.exe", and an empty
    // extension gives "*", which matches any name.
    addFieldEditor(new FileFieldEditor(this, L"InkscapeExecutable", L"Inkscape executable path",
                                       computedDefault("InkscapeExecutable"),
                                       L"Inkscape executable (*" + extension + L")|*" + extension
                                           + L"|All (*.*)|*.*",
                                       true));
    addFieldEditor(new DirectoryFieldEditor(this, L"InkscapeTemporaryDirectory", L"Inkscape temporary directory",
                                            defaultTemporaryDirectory(), true));
    addApplyButtons();
}

} // namespace quillane
