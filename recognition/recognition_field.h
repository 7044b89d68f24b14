// The fields of a recognition script: the part of a script from one
// "StartField" line to the next, checked command by command. Every kind's
// field derives from RecognitionField, which holds what all kinds share.
#pragma once

#include "document/float_geometry.h"
#include "recognition/box_nesting_index.h"
#include "recognition/layout_values.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillane {

class IRecognitionField {
public:
    explicit IRecognitionField(std::wstring name) : name_(std::move(name)) {}
    virtual ~IRecognitionField();

    // False when the field is incomplete, with the reason in errorText.
    virtual bool validate() = 0;

    // "Default" for the field in front of the first "StartField".
    std::wstring name() const { return name_; }
    // The reason of the last setter or validate that failed.
    std::wstring errorText() const { return errorText_; }
    void setErrorText(std::wstring text) { errorText_ = std::move(text); }
    void clearError() { errorText_.clear(); }

private:
    std::wstring name_;
    std::wstring errorText_;
};

using RecognitionFieldList = std::vector<std::unique_ptr<IRecognitionField>>;

// The number of different existing files the name stands for: itself when
// it is absolute, else the name in each directory. Directories are told
// apart as files, so one folder under two spellings (or through a symbolic
// link) holds one file.
std::size_t countResourceLocations(const std::vector<std::wstring>& directories, const std::wstring& name);

// "%.2f %.2f %.2f %.2f" of x, y, width and height, as the fields' messages
// name a box.
std::wstring boxNumbersText(const LayoutBox& box);

// Kinds derive from it virtually, so that a kind built on two kinds holds it
// once.
class RecognitionField : public IRecognitionField {
public:
    // The resource directories start as the setting "ResourceDirectories",
    // read when first needed unless given before.
    explicit RecognitionField(std::wstring name);

    bool validate() override { return true; }

    const std::vector<ActiveBox>& activeBoxes() const { return activeBoxes_; }
    // The box that guide boxes and guide lines of later lines go to; null
    // while the field has none.
    ActiveBox* lastActiveBox() { return activeBoxes_.empty() ? nullptr : &activeBoxes_.back(); }
    std::vector<std::wstring> resources() const { return resources_; }
    std::vector<std::wstring> resourceDirectories() const { return directories(); }
    void setResourceDirectories(std::vector<std::wstring> directories);
    const std::vector<Stroke>& strokes() const { return strokes_; }

    // "AddActiveBox": refused when the box lies inside one of the field's
    // boxes or holds one (bounds inclusive; a box of negative size counts as
    // inside any box and as holding any box); overlapping is allowed.
    bool addActiveBox(const ActiveBox& box);
    // "AddResource": the name of a file, absolute or in the resource
    // directories. Kept, exactly as written, when some directory holds it;
    // refused when none does, and also (though kept) when several different
    // directories hold it.
    bool addResource(const std::wstring& name);
    // "AddResDir": the directory, absolute or relative to the application
    // directory or to one of the resource directories in turn; the first
    // that exists joins them.
    bool addResourceDir(const std::wstring& directory);
    // "AddStroke".
    bool addStroke(const Stroke& stroke);
    // The setter of commands whose value the field does not keep.
    template <class Value>
    bool acceptValue(const Value&)
    {
        return true;
    }

private:
    // True when the directory is not yet in the list under any spelling;
    // from then on it counts as listed.
    bool unlistedDirectory(const std::wstring& directory);
    std::vector<std::wstring>& directories() const;

    std::vector<ActiveBox> activeBoxes_;
    BoxNestingIndex activeBoxIndex_;
    std::vector<std::wstring> resources_;
    mutable std::optional<std::vector<std::wstring>> resourceDirectories_;
    // What unlistedDirectory has seen of the list, made on the first
    // "AddResDir": the spellings, and the folders they name.
    bool directoriesSeen_ = false;
    std::unordered_set<std::wstring> directorySpellings_;
    std::unordered_set<std::string> directoryFiles_;
    // "AddResDir" arguments found before, which name the same folder again.
    std::unordered_set<std::wstring> foundArguments_;
    std::vector<Stroke> strokes_;
};

} // namespace quillane
