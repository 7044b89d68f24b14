/*
 * Builds the preference page of the LaTeX rendering: two switches, two program paths and a folder,
 * each editor created with a setting name, a label and a default value.
 */
#include "kinds/math/math_preference_page.h"

#include "settings/platform_names.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "document/utf8_text.h"
#include "kinds/math/tex_paths.h"

namespace quillane {

namespace {

std::wstring programFilter(const std::wstring& label, const std::wstring& program)
{
    // With the extension ".exe", LaTeX gives "LaTeX executable (latex.exe)|*.exe|All (*.*)|*.*";
    // with an empty one the first pattern becomes "*". Each description and its pattern are
    // separated by a bar, as wxWidgets file dialogs expect.
    const std::wstring extension = widenUtf8(executableExtension());
    return label + L" executable (" + program + extension + L")|*" + extension + L"|All (*.*)|*.*";
}

} // namespace

DravelinMathPreferencePage::DravelinMathPreferencePage(wxWindow* parent) : PreferencePage(parent, L"Dravelin Math")
{
    // The editors below ask for their defaults while the page is being built, so this call stays
    // ahead of them.
    defaultTeXPaths();
    addFieldEditor(new BooleanFieldEditor(this, L"LaTeXRendering", L"Render LaTeX math result as image", true));
    addFieldEditor(new BooleanFieldEditor(this, L"HideLaTeXExecution", L"Hide LaTeX execution windows", false));
    addFieldEditor(new FileFieldEditor(this, L"LaTeXExecutable", L"LaTeX executable path",
                                       computedDefault("LaTeXExecutable"), programFilter(L"LaTeX", L"latex"), true));
    addFieldEditor(new FileFieldEditor(this, L"DvipngExecutable", L"Dvipng executable path",
                                       computedDefault("DvipngExecutable"), programFilter(L"dvipng", L"dvipng"),
                                       true));
    addFieldEditor(new DirectoryFieldEditor(this, L"LaTeXTemporaryDirectory", L"LaTeX temporary directory",
                                            defaultTemporaryDirectory(), true));
    addApplyButtons();
}

} // namespace quillane
