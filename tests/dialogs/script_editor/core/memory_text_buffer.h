// A script box held in memory, behaving as the editor's text control does.
#pragma once

#include "dialogs/script_editor/script_text_buffer.h"

#include <algorithm>
#include <string>

namespace qztest {

// Keeps the cursor and the selection apart: moving the cursor drops the selection, while selecting
// puts the cursor at its end.
class MemoryTextBuffer : public quillane::ScriptTextBuffer {
public:
    explicit MemoryTextBuffer(std::wstring text = {}, long cursor = 0) : text_(std::move(text)), cursor_(cursor) {}

    std::wstring text() const override { return text_; }
    long insertionPoint() const override { return cursor_; }
    void setInsertionPoint(long position) override
    {
        cursor_ = std::clamp(position, 0L, static_cast<long>(text_.size()));
        from_ = to_ = cursor_;
    }
    void selection(long& from, long& to) const override
    {
        // With nothing selected both ends are the cursor, including one given to the constructor,
        // which leaves from_ and to_ at 0.
        from = from_;
        to = to_;
        if (from == to)
            from = to = cursor_;
    }
    void setSelection(long from, long to) override
    {
        from_ = from;
        to_ = to;
        cursor_ = to;
    }
    void replace(long from, long to, const std::wstring& text) override
    {
        // Needs 0 <= from <= to and from within the text; std::wstring throws for a start beyond
        // the end.
        text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
        // The cursor lands behind the new text, so a search going on from there does not meet it
        // again.
        setInsertionPoint(from + static_cast<long>(text.size()));
        ++changes;
    }
    void setFocus() override { ++focused; }

    std::wstring selectedText() const
    {
        long from = 0;
        long to = 0;
        selection(from, to);
        return text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }

    int changes = 0;
    int focused = 0;

private:
    std::wstring text_;
    long cursor_ = 0;
    long from_ = 0;
    long to_ = 0;
};

} // namespace qztest
