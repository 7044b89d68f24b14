// A writer of one file format: a receiver that turns the events of a document
// or a page into one file. One instance writes any number of files one after
// the other; it is used only between open and close.
#pragma once

#include "document/document_receiver.h"
#include "document/file_streams.h"
#include "document/number_text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace quillane {

class DocumentWriter : public DocumentReceiver {
public:
    // The file extension without the dot, in lower case.
    virtual const wchar_t* extension() const = 0;
    // The file-type label of file dialogs.
    virtual const wchar_t* label() const = 0;
    // Starts a new file and resets the writer's state; false when the output
    // cannot be started.
    virtual bool open(const std::wstring& path) = 0;
    // True when the whole file was written and closed.
    virtual bool close() = 0;

    // Why the last file failed, so that the user can be told: content the
    // format cannot hold (such as a coordinate), or why the file could not be
    // saved; empty otherwise. The registry clears it before each save.
    const std::wstring& problem() const { return problem_; }
    void clearProblem() { problem_.clear(); }
    // The first problem of a file is kept.
    void reportProblem(std::wstring text)
    {
        if (problem_.empty())
            problem_ = std::move(text);
    }
    // For a coordinate that the format cannot hold: a save never changes one
    // silently.
    void reportUnstorableCoordinate(float value)
    {
        reportProblem(L"The coordinate " + formatNumber(value) + L" cannot be stored in this format.");
    }

protected:
    // "x y" and a line end, for the writers of a point per line.
    static void writePointLine(Utf8Output& out, float x, float y, FloatNotation notation)
    {
        char line[pointTextCapacity + 1];
        char* end = putPoint(line, {x, y}, notation);
        *end++ = '\n';
        out.appendBytes(std::string_view(line, static_cast<std::size_t>(end - line)));
    }

    // A writer's open and close end with these: whether its output is usable,
    // or was saved; when not, the output's reason becomes the problem.
    template <class Output>
    bool outputReady(const Output& out)
    {
        return keepReason(out, !out.fail());
    }
    template <class Output>
    bool outputSaved(Output& out)
    {
        return keepReason(out, closeOutput(out));
    }

private:
    template <class Output>
    bool keepReason(const Output& out, bool ok)
    {
        if (!ok && !out.error().empty())
            reportProblem(out.error());
        return ok;
    }

    std::wstring problem_;
};

} // namespace quillane
