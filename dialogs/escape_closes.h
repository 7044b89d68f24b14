// The toolkit turns Escape into a click on a dialog's Cancel button; a dialog
// without one closes on it through this, as its close box closes it.
#pragma once

class wxDialog;

namespace quillane {

void closeOnEscape(wxDialog& dialog);

} // namespace quillane
