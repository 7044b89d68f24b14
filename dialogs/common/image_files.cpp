#include "dialogs/common/image_files.h"

#include "document/file_streams.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <wx/filename.h>
#include <wx/log.h>

namespace quillane {

namespace {

// The image's size as its header gives it, without decoding it.
bool acceptableSize(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    if (!name)
        return false;
    int width = 0;
    int height = 0;
    if (!gdk_pixbuf_get_file_info(name->c_str(), &width, &height))
        return false;
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
        && static_cast<long long>(width) * height <= kMaxImagePixels;
}

} // namespace

void installImageHandlers()
{
    static const bool installed = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)installed;
}

wxImage loadImageFile(const std::wstring& path)
{
    installImageHandlers();
    if (!wxFileName::FileExists(path) || !acceptableSize(path))
        return wxImage();
    // The toolkit reports a file it cannot read in its log; the caller says
    // what failed.
    const wxLogNull quiet;
    return wxImage(path, wxBITMAP_TYPE_ANY);
}

} // namespace quillane
