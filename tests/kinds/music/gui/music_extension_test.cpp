// The kind "Music" as the program reaches it: its registration and answers,
// its script editor's widgets writing element lines, the viewer of a
// result's MusicXML text and its preference page.
#include "kinds/music/music_code_editor.h"
#include "kinds/music/music_configuration_parser.h"
#include "kinds/music/music_extension.h"
#include "kinds/music/music_recognizer.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_tree.h"
#include "kinds/music/music_viewer.h"

#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/script_editor/script_validation.h"
#include "dialogs/script_editor/view_code_error_ctrl.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Only the name and the MusicXML carry content here; strokes, engine object, staves and character
// boxes stay empty. The text goes in as UTF-8, so a viewer has to widen it again before showing
// it.
std::unique_ptr<MusicRecognitionResult> musicResult(const std::wstring& name, const std::wstring& musicXml)
{
    return std::make_unique<MusicRecognitionResult>(std::vector<StrokeList>{}, EngineObjectRef(), name,
                                                    narrowToUtf8(musicXml), std::vector<Staff>{},
                                                    std::vector<CharacterBox>{});
}

// Gives each test a fresh music editor over three empty scripts. The helpers change a control as a
// user would, and the tests then read the sample script box to see which line the editor wrote.
class MusicEditorTest : public ::testing::Test {
protected:
    MusicEditorTest()
    {
        setMusicMessageHandler([](const MusicRenderMessage&) {});
        // No parent window is given, so nothing else deletes the editor and the unique_ptr owns
        // it. The engine is already configured at this point, because members are constructed
        // before the constructor body runs.
        editor.reset(static_cast<MusicCodeEditor*>(
            musicExtension().createCodeEditor(nullptr, Script::parse(L""), Script::parse(L""), Script::parse(L""),
                                              L"/app")));
    }
    ~MusicEditorTest() override
    {
        // The editor goes first, while the message handler is still set. Events left over from its
        // windows are then run here and not in the next test.
        editor.reset();
        setMusicMessageHandler({});
        qztest::processEvents();
    }

    // The id is the widget's position in the editor's list. An id outside the list, a negative one
    // included, makes at() throw.
    CodeField& field(int id) const { return *editor->codeFields().at(static_cast<std::size_t>(id)); }
    std::wstring sample() const { return editor->scriptBox(sampleBox)->GetValue().ToStdWstring(); }
    void choose(wxChoice* choice, int selection)
    {
        // SetSelection changes the control without sending an event, so the event a user's click
        // would cause is built and handed to the control by hand.
        choice->SetSelection(selection);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        choice->ProcessWindowEvent(chosen);
    }
    void spin(wxSpinCtrl* control, int value)
    {
        // As with the choice, SetValue alone sends no spin event. The event carries the value too,
        // for a handler that reads it from there and not from the control.
        control->SetValue(value);
        wxSpinEvent spun(wxEVT_SPINCTRL, control->GetId());
        spun.SetEventObject(control);
        spun.SetPosition(value);
        control->ProcessWindowEvent(spun);
    }
    // The cast to a reference throws when the widget is of another type, so a wrong id fails the
    // test at once.
    AdvancedCodeField& element(int id) const { return dynamic_cast<AdvancedCodeField&>(field(id)); }
    wxChoice* choiceOf(int id, std::size_t item) const { return std::get<wxChoice*>(element(id).items().at(item)); }

    // Declared before the editor, so it is constructed earlier and destroyed later than the
    // editor.
    qztest::ConfiguredEngine configured;
    std::unique_ptr<MusicCodeEditor> editor;
};

} // namespace

TEST(MusicExtensionTest, RegisteredAsMusicWithItsPartsAndAnswers)
{
    registerMusicExtension();
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Music"), &musicExtension());
    const MusicExtension& kind = musicExtension();
    // The temporary returned by the create call lives to the end of the whole expression, so the
    // raw pointer is still valid inside the cast.
    EXPECT_NE(dynamic_cast<MusicRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    EXPECT_NE(dynamic_cast<MusicRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    // The order here must match the expected list below, entry by entry: the eighth,
    // unnamedFlag13, is expected to be true.
    const std::vector<bool> answers{kind.unnamedFlag6(),         kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),         kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),   kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true, true, false, true, false, false}));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "music");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 7);
    EXPECT_NE(dynamic_cast<MusicRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 7);
    // Another kind's result opens nothing.
    qztest::PlainResult other(L"text", L"label");
    kind.showResult(frame, other);
    EXPECT_EQ(makeMusicResultViewer(frame, other), nullptr);
    // The frame made above is the only top level window, so neither call opened another. This also
    // needs earlier tests to have left none open.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    // Destroy only schedules the deletion of a frame; the events have to run before it is really
    // gone.
    frame->Destroy();
    qztest::processEvents();
}

TEST(MusicExtensionTest, TheViewerShowsTheMusicXmlTextInOneTab)
{
    qztest::TreeWindow<MusicRecognitionTree> window;
    setMusicMessageHandler([](const MusicRenderMessage&) {});
    // Far wider than the 640 pixel window, so a control that wraps would have to break it.
    const std::wstring longLine(3000, L'x');
    for (const auto& [xml, shown] : {std::pair<std::wstring, std::wstring>{L"", L"No result"},
                                     {L"<score-partwise/>\n" + longLine, L"<score-partwise/>\n" + longLine}}) {
        const auto result = musicResult(L"field one", xml);
        // Declared after the result, so the viewer is destroyed first in each round and never
        // outlives what it shows.
        std::unique_ptr<MusicResultViewer> viewer(makeMusicResultViewer(nullptr, *result));
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->GetTitle(), "field one");
        EXPECT_EQ(viewer->GetSize(), wxSize(640, 420));
        // The search starts at this viewer, so a notebook in some other window can't be found by
        // mistake.
        auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("notebook", viewer.get()));
        ASSERT_NE(notebook, nullptr);
        ASSERT_EQ(notebook->GetPageCount(), 1u);
        EXPECT_EQ(notebook->GetPageText(0), "MusicXML");
        auto* text = dynamic_cast<wxTextCtrl*>(notebook->GetPage(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetValue().ToStdWstring(), shown);
        EXPECT_FALSE(text->IsEditable());
        // Long lines scroll sideways.
        EXPECT_TRUE(text->HasFlag(wxTE_DONTWRAP));
        EXPECT_EQ(text->GetFont().GetPointSize(), 11);
    }
    setMusicMessageHandler({});
}

TEST(MusicExtensionTest, OneMusicPageUnderTheEnginePage)
{
    qztest::ConfiguredEngine engine;
    PreferencesDlg dialog(nullptr, "Quillane Preferences");
    const std::size_t before = dialog.treebook()->GetPageCount();
    musicExtension().addPreferencePages(dialog);
    // The second call must add nothing: both calls together raise the count by two, the engine
    // page and the music page below it.
    musicExtension().addPreferencePages(dialog);
    ASSERT_EQ(dialog.treebook()->GetPageCount(), before + 2);
    EXPECT_EQ(dialog.treebook()->GetPageText(0), "Dravelin Builder");
    EXPECT_EQ(dialog.treebook()->GetPageText(1), "Dravelin Music");
    EXPECT_EQ(dialog.treebook()->GetPageParent(1), 0);

    auto* page = dynamic_cast<DravelinMusicPreferencePage*>(dialog.treebook()->GetPage(1));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->editors().size(), 3u);
    EXPECT_EQ(page->editors()[0]->getKey(), L"RenderMusic");
    EXPECT_EQ(page->editors()[0]->getLabelText(), L"Render music result as image");
    EXPECT_FALSE(dynamic_cast<BooleanFieldEditor&>(*page->editors()[0]).getCheckBox()->GetValue());
    EXPECT_EQ(page->editors()[1]->getKey(), L"MuseScoreExecutable");
    EXPECT_EQ(page->editors()[1]->getLabelText(), L"MuseScore executable path");
    EXPECT_EQ(page->editors()[2]->getKey(), L"MusicTemporaryDirectory");
    EXPECT_EQ(page->editors()[2]->getLabelText(), L"Music temporary directory");
    // No extension on this system: the first entry offers every file.
    EXPECT_EQ(museScoreExecutableFilter(), L"MuseScore executable path ()|*|All (*.*)|*.*");
}

TEST_F(MusicEditorTest, TwentyTwoWidgetsInTheirOrder)
{
    // A command's place in this list is also its widget's id, which the link's window id repeats.
    // A new command in the middle shifts the ids used by the other tests.
    const std::vector<std::wstring> commands{
        L"AddActiveBox", L"AddResource", L"AddResDir", L"StartField", L"AddCharacter", L"AddStaff",
        L"AddAccidental", L"AddArppegiate", L"AddTupletBracket", L"AddDecoration", L"AddBar", L"AddBeam",
        L"AddClef", L"AddDots", L"AddHead", L"AddLedgerLine", L"AddRest", L"AddStem", L"AddTieOrSlur",
        L"AddTimeSignature", L"SetScratchOutDetectionSensitivity", L"SetUserMusicElementLimit"};
    ASSERT_EQ(editor->codeFields().size(), commands.size());
    for (std::size_t k = 0; k < commands.size(); ++k) {
        EXPECT_EQ(field(static_cast<int>(k)).getCommand(), commands[k]);
        EXPECT_EQ(field(static_cast<int>(k)).link()->GetId(), static_cast<int>(k)) << k;
        // Ids 0 to 3 sit on the first main panel, and from 4 on the widgets sit on the first
        // advanced one.
        EXPECT_EQ(field(static_cast<int>(k)).panel(),
                  k < 4 ? editor->mainCommandPanels().front() : editor->advancedCommandPanels().front());
    }
    EXPECT_EQ(dynamic_cast<ChoiceListField&>(field(0)).links().size(), 1u);
    auto& limit = dynamic_cast<SpinCodeField&>(field(21));
    EXPECT_EQ(limit.spin()->GetMax(), 65535);
    EXPECT_EQ(limit.spin()->GetValue(), 1024);
    auto& scratch = dynamic_cast<SpinCodeField&>(field(20));
    EXPECT_EQ(scratch.spin()->GetMax(), 100);
    EXPECT_EQ(scratch.spin()->GetValue(), 50);
    // The choices offer the words the script reader takes, in its order.
    EXPECT_EQ(choiceOf(9, 0)->GetCount(), 16u);
    EXPECT_EQ(choiceOf(17, 0)->GetString(9), "down-flag4");
    EXPECT_EQ(choiceOf(16, 0)->GetString(5), "32th");
}

TEST_F(MusicEditorTest, ElementWidgetsWriteTheirLineAndTheCheckAsksForTheBox)
{
    // The first decoration, accent (3), placed above.
    choose(choiceOf(9, 0), 3);
    // The value ends in a blank; the editor puts one more after every value.
    EXPECT_EQ(sample(), L"AddDecoration accent above x y width height  \n");
    editor->validateScripts();
    const auto& messages = editor->errorList()->messages();
    // Stops the test here, since the next line reads the first message.
    ASSERT_FALSE(messages.empty());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The line still holds the words x y width height where the box belongs, and the check answers
    // with the syntax.
    EXPECT_EQ(messages[0].text.rfind(L"Syntax is: AddDecoration ", 0), 0u);

    // Emptied so that the next line is written into a blank script and not over the old one.
    editor->scriptBox(sampleBox)->SetValue(L"");
    spin(std::get<wxSpinCtrl*>(element(13).items()[0]), 2);
    EXPECT_EQ(sample(), L"AddDots 2 x y width height  \n");

    editor->scriptBox(sampleBox)->SetValue(L"");
    // Only the clef itself is chosen; octave and yAnchor stay as words to be filled in, just like
    // the box.
    choose(choiceOf(12, 0), 1);
    EXPECT_EQ(sample(), L"AddClef F octave yAnchor x y width height  \n");

    // The line under the cursor that holds the command is replaced.
    editor->scriptBox(sampleBox)->SetValue(L"AddBar regular none 1 2 3 4\n");
    // Position 3 lies inside the word AddBar, which puts the cursor on that line.
    editor->scriptBox(sampleBox)->SetInsertionPoint(3);
    // The second choice turns none into forward while the first keeps regular. The numbers 1 2 3 4
    // are not carried over: the box is back to its words, and the replaced line ends in one blank,
    // not two.
    choose(choiceOf(10, 1), 1);
    EXPECT_EQ(sample(), L"AddBar regular forward x y width height \n");

    editor->scriptBox(sampleBox)->SetValue(L"");
    // Item 3 is the fourth value on the line, gap; the values before it are the ones the controls
    // start with.
    choose(choiceOf(11, 3), 1);
    EXPECT_EQ(sample(), L"AddBeam above 1 1 up gap x y width height  \n");
}
