// The main window's Edit menu, the page insert and delete items, the
// clipboard and the find dialog: the window's side of editing. What each edit
// does is the editor's (app/edit).
#include "app/core/clipboard_text.h"
#include "dialogs/common/command_ids.h"
#include "app/core/frame_texts.h"
#include "app/gui/quillane_frame.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"
#include "recognition/recognizer.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

namespace quillane {

namespace {

// Moves of the Move Selection items, in page units.
constexpr float kNudge = 4.0f;

} // namespace

// Runs the Edit menu's commands and the page items. What copy and paste act on also depends on the
// selected tab, and ids not listed are skipped so that other handlers can take them.
void QuillaneFrame::onEditCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ids::Undo: undo(); break;
    case ids::Redo: redo(); break;
    case ids::Cut:
        // The copy must come first, since clear takes away what it would read.
        copy();
        clear();
        break;
    case ids::Copy: copy(); break;
    case ids::Paste: paste(); break;
    case ids::Clear: clear(); break;
    case ids::Find: toggleFindDialog(); break;
    case ids::SelectAll: onSelectAll(); break;
    case ids::ClearAll: clearAll(); break;
    case ids::Unskew: unskew(); break;
    case ids::InvertSelection: invertSelection(); break;
    case ids::MoveSelectionLeft: moveSelection(-kNudge, 0); break;
    case ids::MoveSelectionRight: moveSelection(kNudge, 0); break;
    case ids::MoveSelectionUp: moveSelection(0, -kNudge); break;
    case ids::MoveSelectionDown: moveSelection(0, kNudge); break;
    case ids::InsertPage: editor_.insertNewPage(); break;
    case ids::DeletePage: editor_.deletePage(); break;
    default: event.Skip(); return;
    }
    // The range test needs the four move ids to be consecutive, with Left lowest and Down highest;
    // an id added between them would refresh the view too.
    if (event.GetId() >= ids::MoveSelectionLeft && event.GetId() <= ids::MoveSelectionDown)
        refreshView();
}

void QuillaneFrame::undo()
{
    editor_.history().undo();
}

void QuillaneFrame::redo()
{
    editor_.history().redo();
}

void QuillaneFrame::copy()
{
    // The tab decides what copying means: result text, the current active box, or the ink as text,
    // which alone goes on to the clipboard code below.
    switch (selectedTab()) {
    case FrameTab::Recognition: copyResultText(); return;
    case FrameTab::Layout: editor_.layout().copyCurrentActiveBox(); return;
    case FrameTab::InkEdition: break;
    }
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(editor_.ink().copyText())));
    wxTheClipboard->Close();
    // The text stays available after the program ends.
    wxTheClipboard->Flush();
    clipboardHasText_ = true;
}

void QuillaneFrame::paste()
{
    // In the Layout tab a copied box takes precedence; when that paste reports false, the
    // clipboard text is tried as ink.
    if (selectedTab() == FrameTab::Layout && editor_.layout().pasteCopiedActiveBox())
        return;
    if (!wxTheClipboard->Open())
        return;
    wxString text;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
    }
    // Closed before the paste, so that the clipboard is not held while the edit runs.
    wxTheClipboard->Close();
    // Longer texts are refused before they are converted.
    if (!text.empty() && text.length() <= kMaxClipboardStrokesText) {
        // The buffer may point into text itself, so both must live until pasteText returns; the
        // view does not own the characters.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        editor_.ink().pasteText(std::string_view(utf8.data(), utf8.length()));
    }
}

void QuillaneFrame::clear()
{
    editor_.clear();
}

void QuillaneFrame::clearAll()
{
    editor_.clearAll();
}

void QuillaneFrame::unskew()
{
    editor_.ink().unskew();
}

void QuillaneFrame::onSelectAll()
{
    editor_.onSelectAll();
}

void QuillaneFrame::invertSelection()
{
    editor_.ink().invertSelection();
    refreshView();
}

void QuillaneFrame::copyTextToClipboard(const std::wstring& text)
{
    // The global clipboard: a clipboard object of our own would leak its
    // data once another one takes the selection.
    bool copied = false;
    if (wxTheClipboard->Open()) {
        copied = wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Flush();
        wxTheClipboard->Close();
    }
    if (copied)
        setStatus(0, copiedToClipboardText(text));
    else
        wxMessageBox("Can't copy " + GetName() + " to clipboard", "Copy failed", wxOK | wxICON_ERROR, this);
}

void QuillaneFrame::copyResultText()
{
    RecognitionTree* tree = resultTree_;
    // A single label is copied only when the tree is shown, has a selection and holds the focus;
    // otherwise the text comes from the current page's results.
    if (tree && tree->IsShown() && tree->GetSelection().IsOk() && FindFocus() == tree) {
        copyTextToClipboard(tree->GetItemText(tree->GetSelection()).ToStdWstring());
        return;
    }
    copyTextToClipboard(resultLabelsText(recognitionOf(currentPage())));
}

// A negative selectedResult means that none is selected. With five results, 3 picks that result
// whatever the point, while -1 or 7 falls back to the result at p; when that is null too, nothing
// is shown.
void QuillaneFrame::showResultAt(Point p, long long selectedResult)
{
    QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    if (!kind)
        return;
    const RecognitionContext& results = recognitionOf(currentPage());
    // The tree may still show another page's results.
    RecognitionResult* result = selectedResult >= 0 && static_cast<std::size_t>(selectedResult) < results.resultCount()
        ? results.result(static_cast<std::size_t>(selectedResult))
        : results.resultAt(p);
    if (result)
        kind->showResult(this, *result);
}

void QuillaneFrame::toggleFindDialog()
{
    if (findDialog_) {
        findDialog_->Destroy();
        findDialog_ = nullptr;
        return;
    }
    // The dialog keeps a pointer to findData_, which must outlive it and carries the last text and
    // options over to the next opening.
    findDialog_ = new wxFindReplaceDialog(this, &findData_, "Find candidate", wxFR_NOUPDOWN);
    findDialog_->Show();
}

void QuillaneFrame::onFind(wxFindDialogEvent& event)
{
    findCandidate(event, true);
}

void QuillaneFrame::onFindNext(wxFindDialogEvent& event)
{
    findCandidate(event, false);
}

void QuillaneFrame::findCandidate(wxFindDialogEvent& event, bool newSearch)
{
    // The tree of the kind active now, which a rebuild may have replaced
    // since the dialog opened.
    if (!candidateFinder_ && !resultTree_)
        return;
    // Declared outside the block so that the busy cursor is gone before the message box opens.
    bool found = false;
    {
        const wxBusyCursor busy;
        const int flags = event.GetFlags();
        const std::wstring text = event.GetFindString().ToStdWstring();
        const bool matchCase = (flags & wxFR_MATCHCASE) != 0;
        const bool wholeText = (flags & wxFR_WHOLEWORD) != 0;
        // A candidateFinder_ that is set takes precedence over the tree; the test at the top makes
        // sure that one of them exists.
        found = candidateFinder_ ? candidateFinder_(text, matchCase, wholeText, newSearch)
                                 : resultTree_->findCandidate(text, matchCase, wholeText, newSearch);
    }
    if (!found)
        wxMessageBox(newSearch ? "No match." : "No more matches.", "Message", wxOK, this);
}

void QuillaneFrame::onFindClose(wxFindDialogEvent& event)
{
    event.GetDialog()->Destroy();
    // Cleared here as well, or the next toggle would try to destroy a dialog that has already
    // gone.
    findDialog_ = nullptr;
}

void QuillaneFrame::askClipboardForText()
{
    // One query at a time: the flag stays set until onClipboardChanged clears it. A query that
    // cannot be started leaves it false, so the next trigger tries again.
    if (!clipboardAsked_)
        clipboardAsked_ = wxTheClipboard->IsSupportedAsync(this);
}

void QuillaneFrame::onClipboardChanged(wxClipboardEvent& event)
{
    clipboardHasText_ = event.SupportsFormat(wxDF_UNICODETEXT) || event.SupportsFormat(wxDF_TEXT);
    clipboardAsked_ = false;
}

void QuillaneFrame::onMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    askClipboardForText();
}

void QuillaneFrame::onActivate(wxActivateEvent& event)
{
    event.Skip();
    // Another program may have changed the clipboard while the window was inactive; losing
    // activation needs no query.
    if (event.GetActive())
        askClipboardForText();
}

} // namespace quillane
