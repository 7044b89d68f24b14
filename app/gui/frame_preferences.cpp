// The frame's "Preferences..." command.
#include "app/gui/quillane_frame.h"

#include "app/gui/page_view.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"

namespace quillane {

void QuillaneFrame::editPreferences()
{
    PreferencesDlg dialog(this, "Quillane Preferences");
    for (const auto& [name, kind] : ExtensionRegistry::instance().extensions())
        kind->addPreferencePages(dialog);
    // Apply may have changed the settings even when the dialog is cancelled,
    // and the view shows its kept page until it is told.
    dialog.ShowModal();
    if (pageView_)
        pageView_->Refresh();
    updateZoomStatus();
    updateTitle();
}

void QuillaneFrame::onEditPreferences(wxCommandEvent&)
{
    editPreferences();
}

} // namespace quillane
