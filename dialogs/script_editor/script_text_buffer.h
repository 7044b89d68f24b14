// The script editor's operations act on one script box through this face, so
// that they run and are tested without a display. Positions count characters
// from 0; lines are separated by "\n".
#pragma once

#include <string>

namespace quillane {

class ScriptTextBuffer {
public:
    virtual ~ScriptTextBuffer() = default;

    virtual std::wstring text() const = 0;
    virtual long insertionPoint() const = 0;
    virtual void setInsertionPoint(long position) = 0;
    // from == to when nothing is selected.
    virtual void selection(long& from, long& to) const = 0;
    virtual void setSelection(long from, long to) = 0;
    // Leaves the cursor just after the new text, nothing selected.
    virtual void replace(long from, long to, const std::wstring& text) = 0;
    virtual void setFocus() = 0;
};

} // namespace quillane
