/*
 * Collects input files, an output directory and a format, previews the resulting paths and runs
 * the conversion. The three editors hold the state: outputPaths derives the paths from them
 * whenever it is called, and the preview list is a copy of its last result. Changes in the editors
 * refresh that copy, and the button's enabled state follows from it. A press of the button
 * recomputes the paths, pairs them with the inputs, converts under a progress dialog and shows the
 * summary.
 */
#include "dialogs/format_conversion_page.h"

#include "settings/application_directory.h"
#include "dialogs/conversion/batch_conversion.h"
#include "dialogs/conversion_progress_dialog.h"
#include "dialogs/conversion_summary_dialog.h"
#include "dialogs/preferences/field_editors.h"
#include "recognition/engine_formats.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace quillane {

FormatConversionPage::FormatConversionPage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      readers_(createAllReaders()),
      writers_(createAllWriters())
{
    // The selection in format_ later serves as an index into writers_.extensions(), so the labels
    // must stay in the registry's order.
    const std::vector<std::wstring> labels = writers_.labels();
    inputs_ = new FileListEditor(this, L"", L"", {}, readers_.openFilter());
    directory_ = new DirectoryFieldEditor(this, L"", L"", L"", false);
    format_ = new ComboFieldEditor(this, L"", L"", labels.empty() ? std::wstring() : labels.front(), labels);
    preview_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_NEEDED_SB);
    convert_ = new wxButton(this, wxID_ANY, "Convert files");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Files to convert"), 0, wxEXPAND | wxALL, 2);
    sizer->Add(inputs_, 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Output directory"), 0, wxEXPAND | wxALL, 2);
    sizer->Add(directory_, 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, "File format for outputs"), 0, wxALL, 5);
    sizer->Add(format_, 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Preview output files"), 0, wxALL, 5);
    sizer->Add(preview_, 1, wxEXPAND | wxALL, 5);
    sizer->Add(convert_, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);

    // Adding and removing inputs, typing a directory and choosing a format
    // each report a change of their editor.
    for (wxWindow* editor : {static_cast<wxWindow*>(inputs_), static_cast<wxWindow*>(directory_),
                             static_cast<wxWindow*>(format_)})
        editor->Bind(EVT_FIELD_EDITOR_CHANGED, [this](wxCommandEvent&) { updatePreview(); });
    // An input edited in place holds its new text only once the edit event
    // has been handled; without this the preview would keep the old name.
    inputs_->getListCtrl()->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& event) {
        // Skipping lets the list editor's own handler for this event run as well.
        event.Skip();
        CallAfter([this] { updatePreview(); });
    });
    // wxWidgets sends this event repeatedly while idle, so no code has to enable the button by
    // hand when the inputs change.
    convert_->Bind(wxEVT_UPDATE_UI, &FormatConversionPage::updateConvertButton, this);
    convert_->Bind(wxEVT_BUTTON, &FormatConversionPage::convertFiles, this);
}

std::vector<std::wstring> FormatConversionPage::outputPaths() const
{
    const std::vector<std::wstring> extensions = writers_.extensions();
    const int selected = format_->getChoice()->GetSelection();
    // With nothing selected the index is -1; no paths are returned and the preview stays empty.
    if (selected < 0 || static_cast<std::size_t>(selected) >= extensions.size())
        return {};
    return conversionOutputPaths(inputs_->entries(), directory_->getText(), extensions[selected],
                                 getApplicationDirectory());
}

void FormatConversionPage::updatePreview()
{
    preview_->Clear();
    for (const std::wstring& output : outputPaths())
        preview_->Append(wxString(output));
}

void FormatConversionPage::updateConvertButton(wxUpdateUIEvent& event)
{
    // The preview's count stands in for outputPaths here, which spares rebuilding all paths at
    // each idle update.
    event.Enable(canConvert(inputs_->entries().size(), preview_->GetCount()));
}

void FormatConversionPage::convertFiles(wxCommandEvent&)
{
    // Outputs come from the inputs as they are now, so that the preview shown
    // and the files written can never disagree.
    updatePreview();
    const std::vector<std::wstring> inputs = inputs_->entries();
    const std::vector<std::wstring> outputs = outputPaths();
    // Checked again because the button's state dates from the last idle update, while both lists
    // have just been read afresh.
    if (!canConvert(inputs.size(), outputs.size()))
        return;
    std::vector<ConversionJob> jobs;
    // Entry i of both lists belongs together: outputs follow the order of the inputs.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        jobs.push_back({inputs[i], outputs[i]});
    ConversionProgressDialog progress(jobs.size());
    // The namespace has to be named: inside the class, convertFiles alone finds the button
    // handler, which hides the free function.
    const SummaryMessage message = summaryMessage(quillane::convertFiles(jobs, ConversionFormats{}, progress));
    showConversionSummary(this, message);
}

} // namespace quillane
