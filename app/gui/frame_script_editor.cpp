/*
 * Passes the page, general and session scripts to the active kind's editor and, after OK, returns
 * a changed page script as a command in the history, while the general and session scripts are
 * swapped into the frame directly, outside that history.
 */
#include "app/gui/frame_script_editor.h"

#include "app/edit/layout_commands.h"
#include "app/gui/quillane_frame.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "dialogs/script_editor/code_editor.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"

#include <wx/msgdlg.h>

#include <memory>

namespace quillane {

void editScripts(QuillaneFrame& frame)
{
    const std::wstring resourceDirectory = getLastOpenedResDir(frame.store());
    // A copy, so that the comparison after the dialog is with the lines the editor was opened on,
    // whatever the page holds by then.
    const Script pageScript = frame.currentPage().script;
    const QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    if (kind == nullptr) {
        wxMessageBox(L"Disabled, because no active extension!", L"Error", wxOK | wxICON_ERROR, &frame);
        return;
    }
    const std::unique_ptr<CodeEditor> editor(kind->createCodeEditor(
        &frame, pageScript, frame.generalScript(), frame.sessionScript(), frame.applicationDirectory()));
    if (!editor)
        return;
    editor->setCommandDirectory(L"AddResource", resourceDirectory);
    editor->validateScripts();
    if (editor->runModal() != wxID_OK)
        return;
    // The history marks the document modified when it keeps the command.
    if (editor->sampleScript().lines != pageScript.lines)
        frame.editor().history().submit(new EditScriptCommand(frame, editor->sampleScript()));
    // Has to come before the swap, after which the editor holds the frame's old general script.
    setRecognitionPreferences(editor->generalScript().toText());
    frame.generalScript().swap(editor->generalScript());
    frame.sessionScript().swap(editor->sessionScript());
    frame.applyPageMode();
    frame.updateTitle();
}

} // namespace quillane
