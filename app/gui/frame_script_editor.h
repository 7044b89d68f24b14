// The main window's Script command: the active kind's script editor over the
// general, session and current page's scripts.
#pragma once

namespace quillane {

class QuillaneFrame;

// Runs the editor modally; with OK the page's script, the general script
// (also kept in its setting) and the session script take the edited texts.
void editScripts(QuillaneFrame& frame);

} // namespace quillane
