/*
 * Builds the menu bar and the tool bar as ordered lists of entries, shaped by the features of a
 * kind. Many ids occur in both lists, so a command's entries must keep the same id and, for checks
 * and radios, the same item kind. Tools are numbered upward from FirstTool, and menus and tool bar
 * rely on the same offsets. Two helpers at the end work on a list of kind names: whether there is
 * a choice, and which entry a stored name selects.
 */
#include "app/core/menu_tables.h"

#include "dialogs/common/command_ids.h"
#include "document/script.h"

namespace quillane {

namespace {

// A menu label holds an ampersand before its mnemonic letter and, after a tab, the name of its
// accelerator. Entries are normal unless a kind is given.
MenuItemSpec item(int id, const wchar_t* label, const wchar_t* help, ItemKind kind = ItemKind::Normal)
{
    return {id, label, help, kind};
}

// Id 0 and empty texts stand for no command; the kind is what marks the entry as a separator.
MenuItemSpec separator()
{
    return {0, {}, {}, ItemKind::Separator};
}

// The tool labels below have no ampersand and no tab part. Where the command is also in a menu,
// its accelerator is named there.
ToolSpec tool(int id, const wchar_t* label, const wchar_t* help, ItemKind kind = ItemKind::Normal)
{
    return {id, label, help, kind};
}

ToolSpec toolSeparator()
{
    return {0, {}, {}, ItemKind::Separator};
}

MenuSpec fileMenu(const KindFeatures& kind)
{
    MenuSpec menu{L"&File", {}};
    auto& m = menu.items;
    m.push_back(item(ids::New, L"&New\tCtrl+N", L"New document"));
    m.push_back(item(ids::Open, L"&Open...\tCtrl+O", L"Open an document"));
    m.push_back(item(ids::Save, L"&Save\tCtrl+S", L"Save this document"));
    m.push_back(item(ids::SaveAs, L"Save &As...", L"Save this document with a new name"));
    m.push_back(separator());
    // Ctrl sets these arrows apart from the bare LEFT and RIGHT of the time menu and from
    // Shift+LEFT and Shift+RIGHT in the edit menu. A new accelerator has to differ from those in
    // all the menus, not just its own.
    m.push_back(item(ids::PreviousFile, L"Open &Previous File\tCtrl+LEFT", L"Open the previous file in the list"));
    m.push_back(item(ids::NextFile, L"Open Ne&xt File\tCtrl+RIGHT", L"Open the next file in the list"));
    m.push_back(item(ids::FileByIndex, L"Open File By Index", L"Open a file by giving its index in the list"));
    m.push_back(separator());
    m.push_back(separator());
    m.push_back(item(ids::ConvertFiles, L"Convert &Files...", L"Convert one or several files"));
    m.push_back(separator());
    // The separator is added with the optional entry. Outside the condition it would follow the
    // one above directly when the kind is not active.
    if (kind.active) {
        m.push_back(item(ids::LoadBackground, L"Load &Background File...", L"Load a background file"));
        m.push_back(separator());
    }
    m.push_back(item(ids::Exit, L"&Exit\tCtrl+W", L"Exit the application"));
    return menu;
}

MenuSpec editMenu(const KindFeatures& kind)
{
    MenuSpec menu{L"&Edit", {}};
    auto& m = menu.items;
    m.push_back(item(ids::Undo, L"&Undo\tCtrl+Z", L"Undo last action"));
    m.push_back(item(ids::Redo, L"&Redo\tCtrl+Y", L"Redo last action"));
    m.push_back(separator());
    m.push_back(item(ids::Cut, L"Cu&t\tCtrl+X", L"Cut selection"));
    m.push_back(item(ids::Copy, L"&Copy\tCtrl+C", L"Copy selection"));
    m.push_back(item(ids::Paste, L"&Paste\tCtrl+V", L"Paste selection"));
    // Del is used three times, told apart by modifiers: alone it clears the selection, with Shift
    // it clears all, and with Ctrl, in the page menu, it deletes the page.
    m.push_back(item(ids::Clear, L"C&lear\tDel", L"Clear selection"));
    m.push_back(item(ids::ClearAll, L"Cle&ar All\tShift+Del", L"Clear all"));
    m.push_back(item(ids::Unskew, L"Uns&kew\tCtrl+U", L"Unskew selection"));
    m.push_back(separator());
    m.push_back(item(ids::SelectAll, L"Select &All\tCtrl+A", L"Select all objects"));
    m.push_back(item(ids::InvertSelection, L"&Invert Selection\tCtrl+I", L"Invert the selection"));
    m.push_back(separator());
    // The four moves take Shift with an arrow, since the bare arrows belong to the time menu.
    m.push_back(item(ids::MoveSelectionLeft, L"Move Selection L&eft\tShift+LEFT", L"Move the selection on the left"));
    m.push_back(
        item(ids::MoveSelectionRight, L"Move Selection Ri&ght\tShift+RIGHT", L"Move the selection on the right"));
    m.push_back(item(ids::MoveSelectionUp, L"Move Selectio&n Up\tShift+UP", L"Move the selection on the up"));
    m.push_back(item(ids::MoveSelectionDown, L"Move Selection &Down\tShift+DOWN", L"Move the selection on the down"));
    m.push_back(separator());
    // Both flags are needed: a kind with boxed fields that is not active gets no entry. As in the
    // file menu, the separator comes and goes with it.
    if (kind.active && kind.boxedFields) {
        m.push_back(item(ids::BoxedFields, L"Add Contiguous &Boxed Fields...", L"Add contiguous boxed fields"));
        m.push_back(separator());
    }
    m.push_back(item(ids::Find, L"&Find Candidate\tCtrl+F", L"Find candidate"));
    m.push_back(separator());
    m.push_back(item(ids::Script, L"&Script...", L"Edit script"));
    m.push_back(separator());
    m.push_back(item(ids::Preferences, L"Pre&ferences...", L"Edit preferences"));
    return menu;
}

// The zoom entries are radios with the ids FirstTool + 1 and + 2, so they share their state with
// the zoom tools of the tool bar. Their accelerators are the bare signs + and -, the sort that
// isTypedAs matches by character instead of by key.
MenuSpec viewMenu()
{
    return {L"&View",
            {
                item(ids::FitInWindow, L"&Fit In Window", L"Automatically fit page in window", ItemKind::Check),
                item(ids::FirstTool + 1, L"Zoom &In\t+", L"Do a zoom in", ItemKind::Radio),
                item(ids::FirstTool + 2, L"Zoom &Out\t-", L"Do a zoom out", ItemKind::Radio),
                separator(),
                item(ids::ShowToolBar, L"&Tool Bar", L"Show/Hide the tool bar", ItemKind::Check),
                item(ids::ShowTimeLine, L"Time &Line", L"Show/Hide the time line", ItemKind::Check),
                item(ids::ShowStatusBar, L"&Status Bar", L"Show/Hide the status bar", ItemKind::Check),
                separator(),
                item(ids::ResultDetails, L"View Result Details", L"View result details", ItemKind::Check),
                item(ids::StrokeViewer, L"Stroke &Viewer", L"Open the stroke viewer dialog box"),
                item(ids::Source, L"Sou&rce", L"Show the source of this file"),
            }};
}

// Page moves use bare keys, as does inserting, but deleting takes Ctrl+Del because Del alone is
// the edit menu's Clear.
MenuSpec pageMenu()
{
    return {L"&Page",
            {
                item(ids::FirstPage, L"&First\tHOME", L"Go to the first page"),
                item(ids::PreviousPage, L"&Previous\tPGUP", L"Go to the previous page"),
                item(ids::NextPage, L"&Next\tPGDN", L"Go to the next page"),
                item(ids::LastPage, L"&Last\tEND", L"Go to the last page"),
                separator(),
                item(ids::InsertPage, L"&Insert New Page\tINS", L"Insert a new page after this one"),
                item(ids::DeletePage, L"&Delete\tCtrl+Del", L"Delete this page"),
                separator(),
                item(ids::SavePageAs, L"&Save Page As...\tCtrl+G", L"Save this page as"),
            }};
}

// These are the arrows without modifiers: UP and DOWN go to the two ends, LEFT and RIGHT backward
// and forward.
MenuSpec timeMenu()
{
    return {L"T&ime",
            {
                item(ids::TimeLineBeginning, L"Be&ginning\tUP", L"Go to the beginning of ink"),
                item(ids::TimeLineBackward, L"&Backward\tLEFT", L"Go backward"),
                item(ids::TimeLineForward, L"&Forward\tRIGHT", L"Go forward"),
                item(ids::TimeLineEnd, L"&End\tDOWN", L"Go to the end of ink"),
            }};
}

// Holds offsets 6 to 11 of the tool numbering. Offsets 1 and 2 are in the view menu, while 0, 3, 4
// and 5 appear on the tool bar only.
MenuSpec toolsMenu()
{
    const int first = ids::FirstTool;
    return {L"&Tools",
            {
                item(first + 6, L"&Pencil", L"Pencil tool", ItemKind::Radio),
                item(first + 7, L"&Eraser", L"Eraser tool", ItemKind::Radio),
                item(first + 8, L"&Spacer", L"Spacer tool", ItemKind::Radio),
                item(first + 9, L"&Word Spacer", L"Word spacer tool", ItemKind::Radio),
                item(first + 10, L"&Lasso", L"Lasso tool", ItemKind::Radio),
                item(first + 11, L"S&elector", L"Selector tool", ItemKind::Radio),
            }};
}

// F1 alone belongs to the About entry and Shift+F1 to the contents, so the modifier decides
// between them.
MenuSpec helpMenu()
{
    return {L"&Help",
            {
                item(ids::HelpContents, L"&Contents\tShift+F1", L"Open Quillane documentation"),
                item(ids::CommandLineSyntax, L"Command &Line", L"Show command line syntax"),
                separator(),
                item(ids::About, L"&About Quillane...\tF1", L"Show information about Quillane"),
            }};
}

} // namespace

// The list gives the menus in their order on the bar. Only the file and edit menus depend on the
// kind; the others are the same for each call.
std::vector<MenuSpec> menuBarSpec(const KindFeatures& kind)
{
    return {fileMenu(kind), editMenu(kind), viewMenu(), pageMenu(), timeMenu(), toolsMenu(), helpMenu()};
}

// Assembled in three steps, because a braced list cannot leave out an entry on a condition: a
// fixed start, the guide tools the kind allows, and a fixed rest.
std::vector<ToolSpec> toolBarSpec(const KindFeatures& kind)
{
    // Offsets are fixed, so a guide tool left out leaves a gap in the ids and shifts none: the
    // pencil is first + 6 with or without them, as in the tools menu.
    const int first = ids::FirstTool;
    std::vector<ToolSpec> t = {
        tool(ids::New, L"New", L"New document"),
        tool(ids::Open, L"Open...", L"Open a new document"),
        tool(ids::Save, L"Save", L"Save this document to disk"),
        toolSeparator(),
        tool(ids::PreviousFile, L"Open previous file", L"Open the previous file in the list"),
        tool(ids::NextFile, L"Open next file", L"Open the next file in the list"),
        tool(ids::FileByIndex, L"Open File n\u00B0", L"Open a file by giving its index in the list"),
        toolSeparator(),
        tool(ids::Cut, L"Cut", L"Cut selection"),
        tool(ids::Copy, L"Copy", L"Copy selection"),
        tool(ids::Paste, L"Paste", L"Paste selection"),
        tool(ids::Clear, L"Clear", L"Delete selection"),
        tool(ids::ClearAll, L"Clear all", L"Delete all"),
        toolSeparator(),
        tool(ids::Undo, L"Undo", L"Undo last action"),
        tool(ids::Redo, L"Redo", L"Redo last action"),
        toolSeparator(),
        tool(ids::FitInWindow, L"Fit In Window", L"Automatically fit page in window", ItemKind::Check),
        tool(first + 0, L"Navigate", L"Navigate through the page view", ItemKind::Radio),
        tool(first + 1, L"Zoom In", L"Do a zoom in", ItemKind::Radio),
        tool(first + 2, L"Zoom Out", L"Do a zoom out", ItemKind::Radio),
        toolSeparator(),
        tool(first + 3, L"Add active box", L"Add an active box in layout", ItemKind::Radio),
    };
    // The active box tool is present for each kind, but a guide tool needs the kind to be active
    // and its own flag. An active kind with guide lines only gets offsets 3 and 5, then the
    // separator and 6.
    if (kind.active && kind.guideBoxes)
        t.push_back(tool(first + 4, L"Add guide box", L"Add a guide box", ItemKind::Radio));
    if (kind.active && kind.guideLines)
        t.push_back(tool(first + 5, L"Add guide line", L"Add a guide line", ItemKind::Radio));
    // The leading separator ends the group of box and guide tools, whichever of them were added.
    const std::vector<ToolSpec> rest = {
        toolSeparator(),
        tool(first + 6, L"Pencil", L"Pencil tool", ItemKind::Radio),
        tool(first + 7, L"Eraser", L"Eraser tool", ItemKind::Radio),
        tool(first + 8, L"Spacer", L"Spacer tool", ItemKind::Radio),
        tool(first + 9, L"Word Spacer", L"Word spacer tool", ItemKind::Radio),
        tool(first + 10, L"Lasso", L"Lasso tool", ItemKind::Radio),
        tool(first + 11, L"Selector", L"Selector tool", ItemKind::Radio),
        toolSeparator(),
        tool(ids::Find, L"Find candidate", L"Find candidate"),
        tool(ids::ResultDetails, L"View result details", L"View result details", ItemKind::Check),
        tool(ids::StrokeViewer, L"View Strokes", L"Open the stroke viewer dialog box"),
        tool(ids::Source, L"View Source", L"View the source of this file"),
        tool(ids::Script, L"Script edition", L"Open the script"),
        tool(ids::Recognize, L"Do Recognition", L"Do recognition"),
        toolSeparator(),
        tool(ids::FirstPage, L"First", L"Go to the first page"),
        tool(ids::PreviousPage, L"Previous", L"Go to the previous page"),
        tool(ids::NextPage, L"Next", L"Go to the next page"),
        tool(ids::LastPage, L"Last", L"Go to the last page"),
    };
    // From here on a tool's position varies by up to two with the flags, so a tool is identified
    // by its id and not by its place.
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

// With one name or none there is nothing to choose between.
bool hasKindChoice(const std::vector<std::wstring>& kindNames)
{
    return kindNames.size() >= 2;
}

// Finds the stored name's index in the list: with Alpha and Beta, a stored beta gives 1. If
// several entries match, the first one counts.
int kindChoiceSelection(const std::vector<std::wstring>& kindNames, const std::wstring& storedName)
{
    // The stored name is written as the registry knows it; compare as the
    // registry does, without regard to case.
    for (std::size_t i = 0; i < kindNames.size(); ++i) {
        // The cheap length test runs first, so names of different lengths are rejected without
        // comparing characters.
        if (kindNames[i].size() == storedName.size() && equalsIgnoringCase(kindNames[i], storedName))
            return static_cast<int>(i);
    }
    // The first entry is the fallback for a name not in the list, so 0 does not tell a match from
    // a miss. An empty list gives 0 too, which is then no valid index.
    return 0;
}

} // namespace quillane
