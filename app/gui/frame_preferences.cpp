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
    if (dialog.ShowModal() != wxID_OK)
        return;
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
