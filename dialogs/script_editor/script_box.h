// A script box of the editor: a Scintilla control with line numbers, marks
// beside the lines the check complains about, its own undo history, and the
// view and selection left alone by the editor's own edits.
#pragma once

#include "dialogs/script_editor/script_text_buffer.h"
#include "recognition/configuration_parser.h"

#include <cstdint>
#include <vector>

class wxStyledTextCtrl;
class wxWindow;

namespace quillane {

// The box with the text, its undo history empty.
wxStyledTextCtrl* createScriptBox(wxWindow* parent, const std::wstring& text);
// The box the tools act on is white, the others light grey.
void showAsCurrentBox(wxStyledTextCtrl& box, bool current);
// Marks the lines of the messages in the box (lines outside it are skipped);
// the old marks go.
void markMessageLines(wxStyledTextCtrl& box, const std::vector<std::pair<std::int32_t, int>>& lineLevels);
// The marker of a line (-1 without one), for the tests.
int messageMarkOf(const wxStyledTextCtrl& box, std::int32_t line);

// Edits made through the buffer between its construction and destruction are
// one step of the box's undo history.
class ScriptBoxBuffer : public ScriptTextBuffer {
public:
    explicit ScriptBoxBuffer(wxStyledTextCtrl& box);
    ~ScriptBoxBuffer() override;
    ScriptBoxBuffer(const ScriptBoxBuffer&) = delete;
    ScriptBoxBuffer& operator=(const ScriptBoxBuffer&) = delete;

    std::wstring text() const override;
    long insertionPoint() const override;
    void setInsertionPoint(long position) override;
    void selection(long& from, long& to) const override;
    void setSelection(long from, long to) override;
    void replace(long from, long to, const std::wstring& text) override;
    void setFocus() override;

private:
    // The control counts bytes of UTF-8; the text operations count characters.
    long toCharacters(long bytes) const;
    long toBytes(long characters) const;

    wxStyledTextCtrl& box_;
    bool editing_ = false;
};

} // namespace quillane
