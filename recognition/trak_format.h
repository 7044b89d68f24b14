// The recognition kit's Trakson ink files, which only the engine reads and
// writes: the reader walks the engine's objects of a loaded file, the writer
// builds an engine ink point by point and lets the engine store it. Each file
// gets an engine of its own, destroyed when the read or the save ends.
#pragma once

#include "document/document_reader.h"
#include "document/document_writer.h"

#include <memory>
#include <string>

namespace quillane {

// All strokes land on one page; a file without strokes sends nothing. The
// file's first staff, when the engine has music support, becomes the page
// script line "AddStaff <count> <top> <gap>". False, with nothing worth
// keeping sent, when the engine library cannot be loaded, the engine refuses
// to start or the engine refuses the file.
class TrakReader : public DocumentReader {
public:
    const wchar_t* extension() const override { return L"trak"; }
    const wchar_t* label() const override { return L"Trakson format Files"; }
    bool read(DocumentReceiver& receiver, const std::wstring& path) override;
};

struct TrakWriteState;

// Every stroke of every page goes into one ink in document order; pages,
// page boxes and script lines are not stored. Nothing is written before
// close, and the engine's store replaces the file only with a whole new one.
class TrakWriter : public DocumentWriter {
public:
    TrakWriter();
    ~TrakWriter() override;
    TrakWriter(const TrakWriter&) = delete;
    TrakWriter& operator=(const TrakWriter&) = delete;

    const wchar_t* extension() const override { return L"trak"; }
    const wchar_t* label() const override { return L"Trakson format Files"; }
    // Always true: a failure to start shows in close.
    bool open(const std::wstring& path) override;
    bool close() override;

    void startStroke() override;
    void addPoint(float x, float y) override;

private:
    // Appends the stroke built so far to the ink.
    void finishStroke();
    // Records the first failure of the file and why.
    void fail(const std::wstring& why);

    std::wstring path_;
    std::unique_ptr<TrakWriteState> state_;
};

} // namespace quillane
