/*
 * Assembles each page's rows in its constructor and leaves storing and checking to the base class.
 * The engine page alone steps in, through the hooks around each row's store: it remembers the old
 * library path, lets the new one be written, then puts the old one back if the library is refused.
 * Rows that depend on the active recognition extension are settled once, when the page is built.
 */
#include "dialogs/preferences/preference_pages.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preference_rules.h"
#include "document/utf8_text.h"
#include "recognition/engine_library.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"

namespace quillane {

DravelinSDKPreferencePage::DravelinSDKPreferencePage(wxWindow* parent) : PreferencePage(parent, L"Dravelin Builder")
{
    computeDefaultEngineLibraryPath();
    engine_ = new FileFieldEditor(this, L"DravelinEngine", L"Engine", defaultEngineLibraryPath(),
                                  engineLibraryFilter(), true);
    addFieldEditor(engine_);
    addFieldEditor(new DirListEditor(this, L"ResourceDirectories", L"Resource directories"));
    addApplyButtons();
}

void DravelinSDKPreferencePage::beforeStore(FieldEditor* editor)
{
    if (editor != engine_)
        return;
    // Emptied first, so that a path remembered from an earlier apply does not pass for the current
    // one when the key is absent.
    storedEngine_.reset();
    wxString stored;
    if (const wxConfigBase* store = settingsStore(); store && store->Read("DravelinEngine", &stored))
        storedEngine_ = stored;
}

// Undoes the write the row has just made. With A stored and B entered, where B exists but is
// refused, A is written back and shown, and the error line names B; had the key been absent, it is
// deleted again and the default shown. An unchanged path is not tried again.
void DravelinSDKPreferencePage::afterStore(FieldEditor* editor)
{
    wxConfigBase* store = settingsStore();
    if (editor != engine_ || !store)
        return;
    const std::wstring chosen = engine_->getText();
    if ((storedEngine_ && storedEngine_->ToStdWstring() == chosen) || !isExistingFile(chosen))
        return;
    // A file that is there but would not load as the engine is refused, and
    // the engine in use stays configured; a missing one is kept, the error
    // line naming it already.
    const std::optional<std::string> refusal = engineLibraryRefusal(chosen);
    if (!refusal)
        return;
    if (storedEngine_)
        store->Write("DravelinEngine", *storedEngine_);
    else
        store->DeleteEntry("DravelinEngine");
    engine_->setText(storedEngine_ ? storedEngine_->ToStdWstring() : defaultEngineLibraryPath());
    // Comes after setText, whose change event checks the rows again and rewrites the error line;
    // the other way round the refusal would be wiped.
    showError(L"Cannot load " + chosen + L": " + widenUtf8(*refusal));
}

UIPreferencePage::UIPreferencePage(wxWindow* parent) : PreferencePage(parent, L"User interface")
{
}

RecognitionTreePreferencePage::RecognitionTreePreferencePage(wxWindow* parent)
    : PreferencePage(parent, L"Recognition tree")
{
    addFieldEditor(new ComboFieldEditor(this, L"TreeFontName", L"Recognition tree font name", L"Arial Unicode MS",
                                        {L"Arial", L"Arial Unicode MS", L"Courier", L"MS Serif", L"MS Sans Serif",
                                         L"Script"}));
    addFieldEditor(
        new IntegerFieldEditor(this, L"TreeFontSize", L"Recognition tree font size", 8, 2, kMaxTreeFontSize));
    const QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    // A row left out is not stored either, so its key keeps the value it had. With no active
    // extension all three are left out.
    if (kind && kind->showsNormalizedScores())
        addFieldEditor(new BooleanFieldEditor(this, L"ShowNormalizedRecognitionScores",
                                              L"Show normalized recognition scores", true));
    if (kind && kind->showsSelectedCandidateIndex())
        addFieldEditor(
            new BooleanFieldEditor(this, L"ShowSelectedCandidateIndex", L"Show selected candidate index", true));
    if (kind && kind->showsSpellingDistortionRatio())
        addFieldEditor(
            new BooleanFieldEditor(this, L"ShowSpellingDistortionRatio", L"Show spelling distortion ratio", true));
    addApplyButtons();
}

ZoomPreferencePage::ZoomPreferencePage(wxWindow* parent) : PreferencePage(parent, L"Zoom")
{
    addFieldEditor(new RadioFieldEditor(this, L"ZoomFitBehaviour", L"Zoom fit behaviour", 0,
                                        {L"fit to ink", L"fit to layout objects"}));
    // The range feeds the error line and does not block storing: a factor of 1 is below 1.0001 and
    // fails the check, yet Apply still stores it.
    addFieldEditor(new DoubleFieldEditor(this, L"ZoomFactor", L"Zoom factor", 1.5, 1.0001, 10));
    addFieldEditor(
        new DoubleFieldEditor(this, L"MouseWheelZoomFactor", L"Zoom factor using the mouse wheel", 1.5, 0, 10));
    addApplyButtons();
}

} // namespace quillane
