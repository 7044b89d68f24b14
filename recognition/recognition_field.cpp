#include "recognition/recognition_field.h"

#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <sys/stat.h>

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

// A folder as the file it is: its device and inode when it exists, so that
// every spelling of it ("/a/b", "/a/b/", "/a/./b", a symbolic link) is one;
// else its spelling made normal. One stat, where the canonical path costs a
// look at the disk per part of the path.
std::string folderIdentity(const fs::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    return (folder / "").lexically_normal().string();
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

RecognitionField::RecognitionField(std::wstring name) : IRecognitionField(std::move(name)) {}

std::vector<std::wstring>& RecognitionField::directories() const
{
    // Reading the setting looks at every listed folder on the disk: a script
    // of many fields hands them one list instead.
    if (!resourceDirectories_)
        resourceDirectories_ = getResourceDirectories();
    return *resourceDirectories_;
}

void RecognitionField::setResourceDirectories(std::vector<std::wstring> directories)
{
    resourceDirectories_ = std::move(directories);
    directoriesSeen_ = false;
    directorySpellings_.clear();
    directoryFiles_.clear();
    foundArguments_.clear();
}

bool RecognitionField::addActiveBox(const ActiveBox& box)
{
    // The boxes are taken in the order added, and the first that holds the
    // new box or lies in it refuses it. An unset box is in any box and holds
    // any, so it can only be the first box; a new unset box, or a first one,
    // refuses or is refused by that first box.
    std::optional<BoxNestingIndex::Nesting> nesting;
    if (!activeBoxes_.empty() && (box.isUnset() || activeBoxes_.front().isUnset()))
        nesting = BoxNestingIndex::Nesting{0, box.isUnset() || liesIn(box, activeBoxes_.front())};
    else
        nesting = activeBoxIndex_.firstNesting(box);
    if (nesting) {
        const ActiveBox& existing = activeBoxes_[nesting->index];
        setErrorText((nesting->holdsNewBox ? L"Active box already contained in " : L"Active box contains ")
                     + boxNumbersText(existing));
        return false;
    }
    activeBoxes_.push_back(box);
    activeBoxIndex_.add(box, activeBoxes_.size() - 1);
    return true;
}

std::size_t countResourceLocations(const std::vector<std::wstring>& directories, const std::wstring& name)
{
    // A folder named twice in the list still holds one file.
    std::set<std::string> found;
    const fs::path given = pathOf(name);
    if (given.is_absolute()) {
        if (isFile(given))
            found.insert(given.string());
    } else {
        for (const std::wstring& directory : directories) {
            const fs::path file = (pathOf(directory) / given).lexically_normal();
            if (isFile(file))
                found.insert(folderIdentity(file.parent_path()) + "/" + file.filename().string());
        }
    }
    return found.size();
}

bool RecognitionField::addResource(const std::wstring& name)
{
    const std::size_t found = countResourceLocations(directories(), name);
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

bool RecognitionField::unlistedDirectory(const std::wstring& directory)
{
    // A spelling seen before costs no look at the disk.
    if (!directorySpellings_.insert(directory).second)
        return false;
    return directoryFiles_.insert(folderIdentity(pathOf(directory))).second;
}

bool RecognitionField::addResourceDir(const std::wstring& directory)
{
    // Relative folders are looked for beside the program first; it joins the
    // list once, so that a resource there is not found twice.
    std::vector<std::wstring>& list = directories();
    if (!directoriesSeen_) {
        directoriesSeen_ = true;
        for (const std::wstring& listed : list)
            unlistedDirectory(listed);
        const std::wstring applicationDirectory = getApplicationDirectory();
        if (unlistedDirectory(applicationDirectory))
            list.insert(list.begin(), applicationDirectory);
    }
    // The list only grows at its end, so an argument found before is found
    // in the same place again and is listed already. One not found is looked
    // for again: a folder listed since may hold it.
    if (foundArguments_.contains(directory))
        return true;
    std::optional<std::wstring> found;
    for (const std::wstring& base : list)
        if ((found = existingDirectory(directory, base)))
            break;
    if (!found) {
        setErrorText(L"Resource directory " + directory + L" doesn't exist");
        return false;
    }
    foundArguments_.insert(directory);
    if (unlistedDirectory(*found))
        list.push_back(std::move(*found));
    return true;
}

bool RecognitionField::addStroke(const Stroke& stroke)
{
    strokes_.push_back(stroke);
    return true;
}

} // namespace quillane
