// The main window's menu bar and tool bar, built from the menu tables for the
// active recognition kind.
#include "dialogs/common/command_ids.h"
#include "app/core/menu_tables.h"
#include "app/core/recognition_kinds.h"
#include "app/gui/quillane_frame.h"
#include "dialogs/common/tool_pictures.h"
#include "settings/settings.h"
#include "recognition/extension_registry.h"

#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace quillane {

// The ids the tables give are the toolkit's standard ones.
static_assert(ids::Open == wxID_OPEN && ids::New == wxID_NEW && ids::Save == wxID_SAVE && ids::SaveAs == wxID_SAVEAS);
static_assert(ids::Exit == wxID_EXIT && ids::Undo == wxID_UNDO && ids::Redo == wxID_REDO);
static_assert(ids::About == wxID_ABOUT && ids::HelpContents == wxID_HELP_CONTENTS);
static_assert(ids::Cut == wxID_CUT && ids::Copy == wxID_COPY && ids::Paste == wxID_PASTE && ids::Clear == wxID_CLEAR);
static_assert(ids::Find == wxID_FIND && ids::SelectAll == wxID_SELECTALL && ids::RecentFile1 == wxID_FILE1);

namespace {

// Radio groups of the toolkit always keep one member checked, so the tools
// and their items are check items that the update rule keeps exclusive.
wxItemKind itemKind(ItemKind kind)
{
    return kind == ItemKind::Normal ? wxITEM_NORMAL : wxITEM_CHECK;
}

bool isArrowKey(int key)
{
    return key == WXK_UP || key == WXK_DOWN || key == WXK_LEFT || key == WXK_RIGHT;
}

} // namespace

void QuillaneFrame::createMenuBar()
{
    auto* bar = new wxMenuBar();
    // GTK menus take no arrow key without a modifier as an accelerator, and
    // the toolkit says so for each; the frame's own table carries those.
    const wxLogNull quiet;
    std::vector<wxAcceleratorEntry> plainArrows;
    for (const MenuSpec& spec : menuBarSpec(activeKindFeatures())) {
        auto* menu = new wxMenu();
        for (const MenuItemSpec& item : spec.items) {
            if (item.kind == ItemKind::Separator) {
                menu->AppendSeparator();
                continue;
            }
            menu->Append(item.id, item.label, item.help, itemKind(item.kind));
            if (const std::unique_ptr<wxAcceleratorEntry> key{wxAcceleratorEntry::Create(item.label)};
                key && key->GetFlags() == wxACCEL_NORMAL && isArrowKey(key->GetKeyCode()))
                plainArrows.emplace_back(wxACCEL_NORMAL, key->GetKeyCode(), item.id);
        }
        bar->Append(menu, spec.title);
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(plainArrows.size()), plainArrows.data()));
    fileHistory_.UseMenu(bar->GetMenu(0));
    commandProcessor_.SetEditMenu(bar->GetMenu(1));
    commandProcessor_.Initialize();
    SetMenuBar(bar);
}

void QuillaneFrame::createToolBar()
{
    wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, "toolbar");
    tools->SetToolBitmapSize(wxSize(16, 16));
    // The kind choice comes first: a bar narrower than its tools moves the
    // last ones to its overflow menu, which cannot hold a choice.
    kindChoice_ = nullptr;
    const std::vector<std::wstring> names = ExtensionRegistry::instance().names();
    if (hasKindChoice(names)) {
        wxArrayString choices;
        for (const std::wstring& name : names)
            choices.Add(name);
        kindChoice_ = new wxChoice(tools, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices, 0,
                                   wxDefaultValidator, "choice");
        kindChoice_->SetToolTip("Choose active extension");
        kindChoice_->SetSelection(kindChoiceSelection(names, getCurrentExtensionName()));
        tools->AddControl(kindChoice_);
        // Bound on the choice itself, so that it goes with the choice.
        kindChoice_->Bind(wxEVT_CHOICE, &QuillaneFrame::onKindChosen, this);
        tools->SetToolSeparation(20);
        tools->AddSeparator();
    }
    for (const ToolSpec& tool : toolBarSpec(activeKindFeatures())) {
        if (tool.kind == ItemKind::Separator)
            tools->AddSeparator();
        else
            tools->AddTool(tool.id, tool.label, toolPicture(tool.id), tool.shortHelp, itemKind(tool.kind));
    }
    tools->Realize();
    tools->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        askClipboardForText();
    });
}

} // namespace quillane
