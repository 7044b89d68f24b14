#include "recognition/recognition_field.h"

#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace quillane {

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const std::wstring& text)
{
    return fs::path(narrowToUtf8(text));
}

bool isFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Spellings of one folder ("/a/b", "/a/b/", "/a/./b") count as one.
bool sameDirectory(const std::wstring& a, const std::wstring& b)
{
    return pathOf(a + L"/").lexically_normal() == pathOf(b + L"/").lexically_normal();
}

bool holdsDirectory(const std::vector<std::wstring>& directories, const std::wstring& directory)
{
    return std::any_of(directories.begin(), directories.end(),
                       [&directory](const std::wstring& d) { return sameDirectory(d, directory); });
}

// Whether inner lies in outer, bounds inclusive.
bool liesIn(const ActiveBox& inner, const ActiveBox& outer)
{
    return outer.x <= inner.x && inner.x + inner.width <= outer.x + outer.width && outer.y <= inner.y
        && inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

std::wstring boxNumbersText(const LayoutBox& box)
{
    return formatFixed(box.x, 2) + L" " + formatFixed(box.y, 2) + L" " + formatFixed(box.width, 2) + L" "
         + formatFixed(box.height, 2);
}

IRecognitionField::~IRecognitionField() = default;

RecognitionField::RecognitionField(std::wstring name)
    : IRecognitionField(std::move(name)), resourceDirectories_(getResourceDirectories())
{
}

void RecognitionField::setResourceDirectories(std::vector<std::wstring> directories)
{
    resourceDirectories_ = std::move(directories);
}

bool RecognitionField::addActiveBox(const ActiveBox& box)
{
    for (const ActiveBox& existing : activeBoxes_) {
        if (box.isUnset() || liesIn(box, existing)) {
            setErrorText(L"Active box already contained in " + boxNumbersText(existing));
            return false;
        }
        if (existing.isUnset() || liesIn(existing, box)) {
            setErrorText(L"Active box contains " + boxNumbersText(existing));
            return false;
        }
    }
    activeBoxes_.push_back(box);
    return true;
}

std::size_t countResourceLocations(const std::vector<std::wstring>& directories, const std::wstring& name)
{
    // A folder named twice in the list still holds one file.
    std::set<fs::path> found;
    const fs::path given = pathOf(name);
    if (given.is_absolute()) {
        if (isFile(given))
            found.insert(given);
    } else {
        for (const std::wstring& directory : directories) {
            fs::path file = (pathOf(directory) / given).lexically_normal();
            if (isFile(file))
                found.insert(std::move(file));
        }
    }
    return found.size();
}

bool RecognitionField::addResource(const std::wstring& name)
{
    const std::size_t found = countResourceLocations(resourceDirectories_, name);
    if (found == 0) {
        setErrorText(L"Resource " + name + L" doesn't exist");
        return false;
    }
    resources_.push_back(name);
    if (found > 1) {
        setErrorText(L"Resource " + name + L" found in several resource directories");
        return false;
    }
    return true;
}

bool RecognitionField::addResourceDir(const std::wstring& directory)
{
    // Relative folders are looked for beside the program first; it joins the
    // list once, so that a resource there is not found twice.
    const std::wstring applicationDirectory = getApplicationDirectory();
    if (!holdsDirectory(resourceDirectories_, applicationDirectory))
        resourceDirectories_.insert(resourceDirectories_.begin(), applicationDirectory);
    std::optional<std::wstring> found;
    for (const std::wstring& base : resourceDirectories_)
        if ((found = existingDirectory(directory, base)))
            break;
    if (!found) {
        setErrorText(L"Resource directory " + directory + L" doesn't exist");
        return false;
    }
    if (!holdsDirectory(resourceDirectories_, *found))
        resourceDirectories_.push_back(std::move(*found));
    return true;
}

bool RecognitionField::addStroke(const Stroke& stroke)
{
    strokes_.push_back(stroke);
    return true;
}

} // namespace quillane
