#include "dialogs/script_editor/script_box.h"

#include <wx/clipbrd.h>
#include <wx/stc/stc.h>

namespace quillane {

namespace {

constexpr int numberMargin = 0;
constexpr int markMargin = 1;
enum MessageMarker : int { errorMarker = 0, warningMarker = 1, informationMarker = 2 };

int markerOfLevel(int level)
{
    if (level == 2)
        return errorMarker;
    return level == 1 ? warningMarker : informationMarker;
}

// The control puts each selection into the X primary selection through the
// toolkit's clipboard, which keeps a copy until another owner takes it and
// frees none at exit. A box gives the selection up when it goes, as the
// system's own text fields do.
void releasePrimarySelection()
{
    wxClipboard* clipboard = wxTheClipboard;
    clipboard->UsePrimarySelection(true);
    if (clipboard->Open()) {
        clipboard->Clear();
        clipboard->Close();
    }
    clipboard->UsePrimarySelection(false);
}

} // namespace

wxStyledTextCtrl* createScriptBox(wxWindow* parent, const std::wstring& text)
{
    auto* box = new wxStyledTextCtrl(parent, wxID_ANY);
    box->SetEOLMode(wxSTC_EOL_LF);
    box->SetWrapMode(wxSTC_WRAP_NONE);
    box->SetScrollWidth(1);
    box->SetScrollWidthTracking(true);
    box->SetMarginType(numberMargin, wxSTC_MARGIN_NUMBER);
    box->SetMarginWidth(numberMargin, box->TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
    box->SetMarginType(markMargin, wxSTC_MARGIN_SYMBOL);
    box->SetMarginWidth(markMargin, 12);
    box->SetMarginMask(markMargin, (1 << errorMarker) | (1 << warningMarker) | (1 << informationMarker));
    box->MarkerDefine(errorMarker, wxSTC_MARK_CIRCLE, wxColour("red"), wxColour("red"));
    box->MarkerDefine(warningMarker, wxSTC_MARK_CIRCLE, wxColour(200, 70, 0), wxColour(200, 70, 0));
    box->MarkerDefine(informationMarker, wxSTC_MARK_CIRCLE, wxColour("blue"), wxColour("blue"));
    // Only text changes are told: a change of the marks would start the
    // check that sets them once more.
    box->SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);
    // Ctrl+T toggles comments here, it does not swap lines.
    box->CmdKeyClear('T', wxSTC_KEYMOD_CTRL);
    box->SetText(text);
    box->EmptyUndoBuffer();
    box->SetMinSize(wxSize(350, 50));
    box->Bind(wxEVT_DESTROY, [box](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == box)
            releasePrimarySelection();
        event.Skip();
    });
    return box;
}

void showAsCurrentBox(wxStyledTextCtrl& box, bool current)
{
    const wxColour colour(current ? "white" : "light gray");
    box.StyleSetBackground(wxSTC_STYLE_DEFAULT, colour);
    box.StyleSetBackground(0, colour);
    box.Refresh();
}

void markMessageLines(wxStyledTextCtrl& box, const std::vector<std::pair<std::int32_t, int>>& lineLevels)
{
    box.MarkerDeleteAll(-1);
    const int lines = box.GetLineCount();
    for (const auto& [line, level] : lineLevels)
        if (line >= 0 && line < lines)
            box.MarkerAdd(line, markerOfLevel(level));
}

int messageMarkOf(const wxStyledTextCtrl& box, std::int32_t line)
{
    const int mask = const_cast<wxStyledTextCtrl&>(box).MarkerGet(line);
    for (const int marker : {errorMarker, warningMarker, informationMarker})
        if ((mask & (1 << marker)) != 0)
            return marker;
    return -1;
}

ScriptBoxBuffer::ScriptBoxBuffer(wxStyledTextCtrl& box) : box_(box) {}

ScriptBoxBuffer::~ScriptBoxBuffer()
{
    if (editing_)
        box_.EndUndoAction();
}

long ScriptBoxBuffer::toCharacters(long bytes) const
{
    return box_.CountCharacters(0, static_cast<int>(bytes));
}

long ScriptBoxBuffer::toBytes(long characters) const
{
    if (characters <= 0)
        return 0;
    const int bytes = box_.PositionRelative(0, static_cast<int>(characters));
    // Beyond the end the control answers 0.
    return bytes == 0 ? box_.GetLength() : bytes;
}

std::wstring ScriptBoxBuffer::text() const
{
    return box_.GetText().ToStdWstring();
}

long ScriptBoxBuffer::insertionPoint() const
{
    return toCharacters(box_.GetCurrentPos());
}

void ScriptBoxBuffer::setInsertionPoint(long position)
{
    box_.SetEmptySelection(static_cast<int>(toBytes(position)));
}

void ScriptBoxBuffer::selection(long& from, long& to) const
{
    from = toCharacters(box_.GetSelectionStart());
    to = toCharacters(box_.GetSelectionEnd());
}

void ScriptBoxBuffer::setSelection(long from, long to)
{
    // Not the toolkit's SetSelection: it moves one end, then the other, and
    // the text between the old caret and the new start goes to the X primary
    // selection on the way.
    box_.SetEmptySelection(static_cast<int>(toBytes(from)));
    box_.SetCurrentPos(static_cast<int>(toBytes(to)));
}

void ScriptBoxBuffer::replace(long from, long to, const std::wstring& text)
{
    if (!editing_) {
        box_.BeginUndoAction();
        editing_ = true;
    }
    box_.SetTargetStart(static_cast<int>(toBytes(from)));
    box_.SetTargetEnd(static_cast<int>(toBytes(to)));
    box_.ReplaceTarget(text);
    box_.SetEmptySelection(box_.GetTargetEnd());
}

void ScriptBoxBuffer::setFocus()
{
    box_.SetFocus();
}

} // namespace quillane
