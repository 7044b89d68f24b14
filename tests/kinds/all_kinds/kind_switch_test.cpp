// Switching the active kind the way users do, through all seven kinds twice:
// first with the tool bar's kind choice, then by opening files whose page
// names its kind in a "SetMode" line. After each switch the window must be
// that kind's alone: its menus and tools, new tabs, its result tree getting
// the results of a run and the find dialog's searches, its script editor,
// and nothing left over from the kinds before it.
#include "dialogs/common/command_ids.h"
#include "recognition/recognition_context.h"
#include "dialog_expectations.h"
#include "dialogs/script_editor/code_editor.h"
#include "kinds/analyzer/analyzer_code_editor.h"
#include "kinds/inksearch/inksearch_code_editor.h"
#include "kinds/keyboard/keyboard_code_editor.h"
#include "kinds/keyboard/keyboard_layouts.h"
#include "kinds/math/math_code_editor.h"
#include "kinds/music/music_code_editor.h"
#include "kinds/shape/shape_code_editor.h"
#include "kinds/text/text_code_editor.h"
#include "kind_window_fixture.h"
#include "main_frame_fixture.h"
#include "outside_program.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/choice.h>
#include <wx/fdrepdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <cwctype>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

struct KindCase {
    std::wstring name;
    const std::type_info& editor;
    // The capability answers the menus and tools follow.
    bool boxedFields;
    bool guideLayout;
    // What the kind's engine run needs beside the page's strokes: a resource
    // of this type in the resource folder and these script lines.
    const char* resourceType;
    std::wstring scriptLines;
    // The caption of the box a run of a new user's settings shows, if any.
    std::wstring notice = L"";
};

// In the registry's order: names sorted without regard to case.
std::vector<KindCase> kindCases()
{
    return {
        {L"Analyzer", typeid(AnalyzerCodeEditor), false, false, "analyzer", L""},
        {L"InkSearch", typeid(InkSearchCodeEditor), false, false, "inksearch", L"StringQuery ab\n"},
        {L"Keyboard", typeid(KeyboardCodeEditor), false, false, nullptr, keyboardLayoutText(0)},
        // The LaTeX programs of a new user are found on PATH.
        {L"Math", typeid(MathCodeEditor), false, false, "math", L""},
        {L"Music", typeid(MusicCodeEditor), false, false, "music", L"AddStaff 5 200 40\n"},
        {L"Shape", typeid(ShapeCodeEditor), false, false, "shape", L""},
        {L"Text", typeid(TextCodeEditor), true, true, "text", L""},
    };
}

std::wstring lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The window and every window inside it.
std::size_t windowCount(const wxWindow& window)
{
    std::size_t count = 1;
    for (const wxWindow* child : window.GetChildren())
        count += windowCount(*child);
    return count;
}

std::size_t resultTreeCount(const wxWindow& window)
{
    std::size_t count = 0;
    for (const wxWindow* child : window.GetChildren())
        count += (dynamic_cast<const RecognitionTree*>(child) != nullptr) + resultTreeCount(*child);
    return count;
}

// The first item the tree's search looks at, in the tree's order; none when
// it looks at none.
wxTreeItemId firstSearchable(const RecognitionTree& tree, const wxTreeItemId& parent)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        if (tree.treeFilter().accepts(tree, item))
            return item;
        if (const wxTreeItemId inner = firstSearchable(tree, item); inner.IsOk())
            return inner;
    }
    return {};
}

class KindSwitchTest : public qztest::MainFrameTest {
protected:
    KindSwitchTest()
    {
        std::filesystem::create_directories(folder_.path() / "res");
        wxConfigBase& store = store_.store();
        store.Write("DravelinEngine", wxString::FromUTF8(qztest::engineLibraryPath()));
        store.Write("ResourceDirectories", wxString((folder_.path() / "res").wstring()));
        for (const auto& [key, value] : {std::pair{"x", 0L}, {"y", 0L}, {"width", 1100L}, {"height", 800L}})
            store.Write(key, value);
    }

    // A page of two strokes in one field that the kind recognizes; with a
    // "SetMode" line first when the mode is given.
    std::wstring pageFile(const KindCase& kind, const std::wstring& mode)
    {
        std::string text = "StartPage\n";
        if (!mode.empty())
            text += "SetMode " + qztest::narrow(mode) + "\n";
        text += "StartField " + qztest::narrow(kind.name) + "\n";
        if (kind.resourceType) {
            const std::string resource = qztest::narrow(lowered(kind.name)) + ".res";
            folder_.write("res/" + resource, std::string(R"({"qzres": 1, "type": ")") + kind.resourceType +
                                                 R"(", "words": ["ab"]})");
            text += "AddResource " + resource + "\n";
        }
        text += "AddActiveBox 0 0 2000 2000\n" + qztest::narrow(kind.scriptLines);
        text += "AddStroke\n300 600\n375 800\n450 600\nAddStroke\n600 700\n750 700\n900 700\n";
        return folder_.write(qztest::narrow(lowered(kind.name)) + (mode.empty() ? "" : "-mode") + ".qnf", text);
    }

    void chooseKind(const std::wstring& name)
    {
        wxChoice* choice = frame_->kindChoice();
        ASSERT_NE(choice, nullptr);
        const int index = choice->FindString(name);
        ASSERT_NE(index, wxNOT_FOUND) << qztest::narrow(name);
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        event.SetString(choice->GetString(index));
        choice->HandleWindowEvent(event);
        qztest::processEvents();
    }

    // The window holds the kind's bars, tabs and tree, and nothing that
    // points into the bars it replaced.
    void expectBuiltFor(const KindCase& kind)
    {
        SCOPED_TRACE(qztest::narrow(kind.name));
        QuillaneExtension* extension = ExtensionRegistry::instance().find(kind.name);
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(ExtensionRegistry::instance().activeExtension(), extension);
        EXPECT_TRUE(wxString(lowered(kind.name)).IsSameAs(store_.store().Read("QuillaneExtension", ""), false));

        wxChoice* choice = frame_->kindChoice();
        ASSERT_NE(choice, nullptr);
        std::vector<std::wstring> offered;
        for (const wxString& name : choice->GetStrings())
            offered.push_back(name.ToStdWstring());
        EXPECT_EQ(offered, ExtensionRegistry::instance().names());
        EXPECT_EQ(choice->GetStringSelection().ToStdWstring(), kind.name);
        EXPECT_EQ(choice->GetParent(), frame_->GetToolBar());

        wxMenuBar* bar = frame_->GetMenuBar();
        ASSERT_EQ(bar->GetMenuCount(), 7u);
        EXPECT_EQ(item(ids::BoxedFields) != nullptr, kind.boxedFields);
        EXPECT_NE(item(ids::LoadBackground), nullptr);
        wxToolBar* tools = frame_->GetToolBar();
        EXPECT_NE(tools->FindById(ids::FirstTool + 3), nullptr);
        EXPECT_EQ(tools->FindById(ids::FirstTool + 4) != nullptr, kind.guideLayout);
        EXPECT_EQ(tools->FindById(ids::FirstTool + 5) != nullptr, kind.guideLayout);
        // Undo, redo and the file history write into the menus of this bar.
        EXPECT_EQ(frame_->commandProcessor().GetEditMenu(), bar->GetMenu(1));
        ASSERT_EQ(frame_->fileHistory().GetMenus().GetCount(), 1u);
        EXPECT_EQ(frame_->fileHistory().GetMenus().GetFirst()->GetData(), bar->GetMenu(0));
        for (std::size_t k = 0; k < frame_->fileHistory().GetCount(); ++k)
            EXPECT_NE(bar->GetMenu(0)->FindItem(wxID_FILE1 + static_cast<int>(k)), nullptr);

        wxNotebook* tabs = frame_->notebook();
        ASSERT_EQ(tabs->GetPageCount(), 3u);
        EXPECT_EQ(tabs->GetPageText(0), "Layout");
        EXPECT_EQ(tabs->GetPageText(1), "Ink Edition");
        EXPECT_EQ(tabs->GetPageText(2), "Recognition");
        EXPECT_EQ(frame_->selectedTab(), FrameTab::InkEdition);
        EXPECT_EQ(frame_->pageView(), frame_->pageViewOf(FrameTab::InkEdition));

        // One result tree, of the type the kind makes, in the tree's place.
        ASSERT_NE(frame_->resultTree(), nullptr);
        RecognitionTree* probe = extension->createRecognitionTree(frame_, wxID_ANY);
        const RecognitionTree& shown = *frame_->resultTree();
        EXPECT_EQ(typeid(shown), typeid(*probe));
        probe->Destroy();
        EXPECT_EQ(resultTreeCount(*frame_), 1u);
        ASSERT_EQ(frame_->treeBox()->GetItemCount(), 1u);
        EXPECT_EQ(frame_->treeBox()->GetItem(std::size_t{0})->GetWindow(), frame_->resultTree());
    }

    // The Recognition tab shows what the page holds, results of the kind
    // before included, through the new kind's tree.
    void showRecognitionTab()
    {
        frame_->selectTab(FrameTab::Recognition);
        qztest::processEvents();
        qztest::drawnRecognitionPage(*frame_);
    }

    // A run of the page lists its results in the kind's tree.
    void expectRecognized(const KindCase& kind)
    {
        SCOPED_TRACE(qztest::narrow(kind.name));
        ASSERT_EQ(frame_->currentPage().strokes.size(), 2u);
        if (kind.notice.empty()) {
            command(ids::Recognize);
        } else {
            wxTEST_DIALOG(command(ids::Recognize), qztest::ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                              EXPECT_EQ(box.GetCaption().ToStdWstring(), kind.notice);
                              return wxID_OK;
                          }));
        }
        qztest::processEvents();
        const std::size_t results = recognitionOf(frame_->currentPage()).resultCount();
        EXPECT_GE(results, 1u);
        EXPECT_EQ(frame_->selectedTab(), FrameTab::Recognition);
        RecognitionTree* tree = frame_->resultTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), results);
        // The find dialog, opened under the first kind, searches this tree.
        wxFindReplaceDialog* finder = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<wxFindReplaceDialog*>(window); dialog && !dialog->IsBeingDeleted())
                finder = dialog;
        }
        ASSERT_NE(finder, nullptr);
        const auto find = [&](const std::wstring& text) {
            wxFindDialogEvent event(wxEVT_FIND, finder->GetId());
            event.SetEventObject(finder);
            event.SetFindString(text);
            event.SetFlags(wxFR_MATCHCASE | wxFR_WHOLEWORD);
            frame_->GetEventHandler()->ProcessEvent(event);
        };
        if (const wxTreeItemId searchable = firstSearchable(*tree, tree->GetRootItem()); searchable.IsOk()) {
            find(tree->treeFilter().itemText(*tree, searchable));
            EXPECT_EQ(tree->GetSelection(), searchable);
        }
        wxTEST_DIALOG(find(L"no such candidate"), qztest::ExpectDialog<wxMessageDialog>([](wxMessageDialog& box) {
                          EXPECT_EQ(box.GetMessage(), "No match.");
                          return wxID_OK;
                      }));
        // The Script command opens this kind's editor.
        wxTEST_DIALOG(command(ids::Script), qztest::ExpectDialog<CodeEditor>([&](CodeEditor& editor) {
                          EXPECT_EQ(typeid(editor), kind.editor);
                          return wxID_CANCEL;
                      }));
        // The user picks the first result; the next switch replaces a tree
        // with a selection, shown beside the tab.
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
        ASSERT_TRUE(first.IsOk());
        tree->SelectItem(first);
        qztest::processEvents();
        EXPECT_TRUE(tree->IsShown());
    }

    void keepScreen(const std::wstring& kind)
    {
        frame_->Raise();
        for (int i = 0; i < 5; ++i) {
            frame_->Refresh();
            frame_->Update();
            qztest::processEvents();
        }
        const std::filesystem::path shot =
            qztest::buildFolder() / "tests" / ("kind_switch_" + qztest::narrow(kind) + ".png");
        const qztest::ProgramRun grab = qztest::runProgram({"import", "-window", "root", shot.string()});
        EXPECT_EQ(grab.status, 0) << grab.output;
    }
};

} // namespace

TEST_F(KindSwitchTest, EveryKindTwiceByChoiceAndBySetMode)
{
    const std::vector<KindCase> kinds = kindCases();
    std::vector<std::wstring> names;
    for (const KindCase& kind : kinds)
        names.push_back(kind.name);
    ASSERT_EQ(ExtensionRegistry::instance().names(), names);

    open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), ExtensionRegistry::instance().find(L"Text"));
    command(ids::ResultDetails);
    command(ids::Find);
    std::vector<std::size_t> windows;
    for (int round = 0; round < 2; ++round) {
        for (const KindCase& kind : kinds) {
            if (round == 0) {
                chooseKind(kind.name);
                expectBuiltFor(kind);
                showRecognitionTab();
                ASSERT_TRUE(frame_->openFile(pageFile(kind, L"")));
            } else {
                // Kind names in "SetMode" lines are taken without regard to case.
                ASSERT_TRUE(frame_->openFile(pageFile(kind, lowered(kind.name))));
                qztest::processEvents();
                EXPECT_EQ(status(0), "");
                expectBuiltFor(kind);
            }
            expectRecognized(kind);
            // Three of them kept in the build folder, to be looked at.
            if (round == 0 && (kind.name == L"Keyboard" || kind.name == L"Music" || kind.name == L"Text"))
                keepScreen(kind.name);
        }
        windows.push_back(windowCount(*frame_));
        windows.push_back(wxTopLevelWindows.GetCount());
    }
    // Nothing stays behind of the bars, tabs and trees of the kinds before.
    EXPECT_EQ(windows[0], windows[2]);
    EXPECT_EQ(windows[1], windows[3]);
}
