#include "dialogs/format_conversion_page.h"

namespace quillane {

FormatConversionPage::FormatConversionPage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel")
{
}

} // namespace quillane
