// The preference pages, their field editors and the preferences dialog, over
// a configuration file in the test's folder; the application directory is
// the test's folder too.
#include "dialogs/preferences/preferences_dialog.h"

#include "app/core/app_test_support.h"
#include "dialogs/common/command_ids.h"
#include "app/gui/quillane_frame.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preference_pages.h"
#include "engine/engine_fixture.h"
#include "recognition/extension_registry.h"
#include "gui_test_support.h"
#include "temp_folder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

// UTF-8 whatever the locale, so results can be compared with plain string literals.
std::string narrow(const std::wstring& text)
{
    return wxString(text).ToStdString(wxConvUTF8);
}

// Takes the path's bytes as UTF-8, the reverse of narrow().
std::wstring wide(const fs::path& path)
{
    return wxString::FromUTF8(path.string()).ToStdWstring();
}

// The keys and values of the configuration file as written.
std::map<std::string, std::string> fileEntries(const fs::path& file)
{
    std::map<std::string, std::string> entries;
    std::istringstream lines(qztest::readBytes(file));
    std::string line;
    while (std::getline(lines, line)) {
        // The split is at the first "=", so a value may hold further ones: "a=b=c" gives key "a"
        // and value "b=c". A line without "=", such as a group header, is skipped. Keys are taken
        // without their group, and a repeated key keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

// A page of one row of each kind but the file ones, keys "b", "c", "i",
// "r", "s", "d" and "l".
class MixedPage : public PreferencePage {
public:
    // The tests write to the store before they build the page, since the rows are expected to show
    // stored values as soon as the page exists. The rows are child windows of the page, so the
    // pointers kept below are good only while the page lives.
    explicit MixedPage(wxWindow* parent) : PreferencePage(parent, L"Mixed")
    {
        boolean = new BooleanFieldEditor(this, L"b", L"Flag", true);
        combo = new ComboFieldEditor(this, L"c", L"Face", L"Courier", {L"Arial", L"Courier", L"Script"});
        integer = new IntegerFieldEditor(this, L"i", L"Size", 8, 2, 24);
        radio = new RadioFieldEditor(this, L"r", L"Fit", 1, {L"fit to ink", L"fit to layout objects"});
        string = new StringFieldEditor(this, L"s", L"Text", L"plain");
        number = new DoubleFieldEditor(this, L"d", L"Factor", 1.5, 1.0001, 10);
        list = new FileListEditor(this, L"l", L"Files", {L"one", L"two"}, L"All (*.*)|*.*");
        // The order here is the order of the rows. It decides which failing row's message the page
        // shows and the order in which the hooks run. The element type is spelled out because the
        // pointers are of different classes and a bare braced list would not compile.
        for (FieldEditor* editor : std::initializer_list<FieldEditor*>{boolean, combo, integer, radio, string, number,
                                                                        list})
            addFieldEditor(editor);
        addApplyButtons();
    }
    // The hooks only note their calls, so a test can check which rows were stored and in what
    // order.
    void beforeStore(FieldEditor* editor) override { hooks.push_back(L"before " + editor->getKey()); }
    void afterStore(FieldEditor* editor) override { hooks.push_back(L"after " + editor->getKey()); }

    BooleanFieldEditor* boolean;
    ComboFieldEditor* combo;
    IntegerFieldEditor* integer;
    RadioFieldEditor* radio;
    StringFieldEditor* string;
    DoubleFieldEditor* number;
    FileListEditor* list;
    std::vector<std::wstring> hooks;
};

// A page with a single text row, added to the dialog as a page of the active kind would be.
class ExtraPage : public PreferencePage {
public:
    explicit ExtraPage(wxWindow* parent) : PreferencePage(parent, L"Extra")
    {
        addFieldEditor(new StringFieldEditor(this, L"extra", L"Extra", L"e"));
        addApplyButtons();
    }
};

// A page without rows, told from ExtraPage by both class and title.
class OtherPage : public PreferencePage {
public:
    explicit OtherPage(wxWindow* parent) : PreferencePage(parent, L"Other") {}
};

// A second kind of page under a title that is there already.
class ExtraTwinPage : public PreferencePage {
public:
    explicit ExtraTwinPage(wxWindow* parent) : PreferencePage(parent, L"Extra") {}
};

// Counts the message boxes it answers, if any appears.
class CountedQuestion : public wxExpectModalBase<wxMessageDialog, CountedQuestion> {
public:
    // OnInvoked is const, so the count belongs to the test and is reached through a pointer. It
    // must outlive the expectation.
    explicit CountedQuestion(int& count) : count_(&count) {}

protected:
    int OnInvoked(wxMessageDialog*) const override
    {
        ++*count_;
        // Cancel is the answer that changes least: a box that appears unexpectedly is counted, and
        // nothing is confirmed by it.
        return wxID_CANCEL;
    }

private:
    int* count_;
};

// Notes the title, filter, folder and file name a file chooser opens with,
// and cancels it.
class RecordedFileChooser : public wxExpectModalBase<wxFileDialog, RecordedFileChooser> {
public:
    explicit RecordedFileChooser(std::vector<std::string>& record) : record_(&record) {}

protected:
    int OnInvoked(wxFileDialog* chooser) const override
    {
        // Four strings are added for each chooser opened, in this order, and the expected vector
        // of the chooser test follows it.
        for (const wxString& text : {chooser->GetMessage(), chooser->GetWildcard(), chooser->GetDirectory(),
                                     chooser->GetFilename()})
            record_->push_back(text.ToStdString(wxConvUTF8));
        return wxID_CANCEL;
    }

private:
    std::vector<std::string>* record_;
};

// What the test does while the dialog is on show, and how it ends.
class DialogSession : public wxExpectModalBase<PreferencesDlg, DialogSession> {
public:
    // The body runs from the modal hook, in place of the dialog's own event loop, and the id it
    // returns becomes the result of ShowModal. It may therefore use the dialog's controls
    // directly, but it has to return for the caller to go on.
    explicit DialogSession(std::function<int(PreferencesDlg&)> body) : body_(std::move(body)) {}

protected:
    int OnInvoked(PreferencesDlg* dialog) const override { return body_(*dialog); }

private:
    std::function<int(PreferencesDlg&)> body_;
};

// Sends the button's event directly, without a mouse. The enabled state is not consulted, so a
// test that cares about it has to ask applyEnabled() as well. As a command event it also travels
// up to the parent windows, where a page or dialog may handle it.
void click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// SetValue sends a text event, as typing does, so the editor hears of the change. ChangeValue
// would set the text silently.
void type(StringFieldEditor* editor, const std::wstring& text)
{
    editor->getTextCtrl()->SetValue(wxString(text));
}

// Selecting in a wxChoice from code sends no event, so one is made by hand with the index a user's
// choice would carry.
void pick(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

// The button's state is brought up to date by an update event, which normally comes in idle time.
// Without asking for it here, IsEnabled could still give the state from before the last change.
bool applyEnabled(PreferencePage& page)
{
    page.applyButton()->UpdateWindowUI();
    return page.applyButton()->IsEnabled();
}

std::vector<std::string> entriesOf(const ListEditor& editor)
{
    std::vector<std::string> result;
    for (const std::wstring& entry : editor.entries())
        result.push_back(narrow(entry));
    return result;
}

class PreferencesTest : public ::testing::Test {
protected:
    // The frame is only a parent for the pages and dialogs. APPDIR points at the temporary folder,
    // so relative paths in the editors are resolved there.
    PreferencesTest()
        : appDir_("APPDIR", folder_.path().string()),
          file_(folder_.path() / "settings.cfg"),
          store_(file_),
          frame_(new wxFrame(nullptr, wxID_ANY, "host"))
    {
        frame_->Show();
    }
    ~PreferencesTest() override
    {
        // Destroy only schedules the deletion of a top level window. Processing events carries it
        // out here, while the store and the folder, which are members, still exist.
        frame_->Destroy();
        qztest::processEvents();
    }

    wxConfigBase& store() { return store_.store(); }
    // Reads the file itself, so a value that reached the configuration object but was not flushed
    // would be missing here.
    std::map<std::string, std::string> written() { return fileEntries(file_); }
    // Asks the configuration object, not the file. The marker tells a key that is absent from one
    // stored with an empty value.
    std::string stored(const char* key) { return store().Read(key, "<absent>").ToStdString(wxConvUTF8); }

    // The order of these members matters: they are initialised from top to bottom, and the
    // variable, the file path and the store are each made from what stands above them. They are
    // destroyed the other way round, so the folder goes last.
    qztest::TempFolder folder_;
    qztest::ScopedEnv appDir_;
    fs::path file_;
    qztest::InstalledStore store_;
    wxFrame* frame_;
};

} // namespace

TEST_F(PreferencesTest, EditorsShowTheStoredValuesAndApplyWritesEachInItsForm)
{
    // Set before the page is built, since the page expands the reference when it reads the value.
    const qztest::ScopedEnv variable("QZ_PREF_WORD", std::string("expanded"));
    store().Write("b", "0");
    // Stored in lower case on purpose: the match with the options ignores case and finds "Script"
    // at index 2, and apply later writes the option's own spelling.
    store().Write("c", "script");
    store().Write("i", "12");
    store().Write("r", "0");
    store().Write("s", "$QZ_PREF_WORD text");
    store().Write("d", "2.5");
    store().Write("l", "x;y;z");
    // Built on the stack although it has a parent. It is destroyed at the end of the test, before
    // the fixture destroys the frame, and takes itself off the frame's list of children, so it is
    // not deleted twice.
    MixedPage page(frame_);
    EXPECT_FALSE(page.boolean->getCheckBox()->GetValue());
    EXPECT_EQ(page.combo->getChoice()->GetSelection(), 2);
    EXPECT_EQ(page.integer->getSpinCtrl()->GetValue(), 12);
    EXPECT_EQ(page.radio->getRadioBox()->GetSelection(), 0);
    EXPECT_EQ(narrow(page.string->getText()), "expanded text");
    EXPECT_EQ(narrow(page.number->getText()), "2.5");
    EXPECT_EQ(entriesOf(*page.list), (std::vector<std::string>{"x", "y", "z"}));
    // Filling the rows from the store does not count as a change.
    EXPECT_FALSE(page.isModified());
    EXPECT_FALSE(applyEnabled(page));

    // Apply writes the unedited rows too. That is how "script" becomes "Script" and the reference
    // to the variable is replaced by its expanded text.
    EXPECT_TRUE(page.apply());
    const auto entries = written();
    EXPECT_EQ(entries.at("b"), "0");
    EXPECT_EQ(entries.at("c"), "Script");
    EXPECT_EQ(entries.at("i"), "12");
    EXPECT_EQ(entries.at("r"), "0");
    EXPECT_EQ(entries.at("s"), "expanded text");
    EXPECT_EQ(entries.at("d"), "2.5");
    EXPECT_EQ(entries.at("l"), "x;y;z");
    EXPECT_EQ(page.hooks, (std::vector<std::wstring>{L"before b", L"after b", L"before c", L"after c", L"before i",
                                                      L"after i", L"before r", L"after r", L"before s", L"after s",
                                                      L"before d", L"after d", L"before l", L"after l"}));
}

TEST_F(PreferencesTest, AbsentKeysShowTheDefaultsAndOddStoredValuesStaySafe)
{
    // A radio index without an option, an integer that is no integer, a
    // face outside the list, and an entry holding ";".
    store().Write("r", "7");
    // "big" is not a number, so the row falls back to its default, 8. The radio index 7 is
    // likewise outside the two options 0 and 1 and gives the default, 1.
    store().Write("i", "big");
    store().Write("c", "DejaVu Sans");
    MixedPage page(frame_);
    EXPECT_TRUE(page.boolean->getCheckBox()->GetValue());
    EXPECT_EQ(page.integer->getSpinCtrl()->GetValue(), 8);
    EXPECT_EQ(page.radio->getRadioBox()->GetSelection(), 1);
    // An unknown face selects nothing; the default, Courier, is not put in its place.
    EXPECT_EQ(page.combo->getChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(narrow(page.string->getText()), "plain");
    // A default is a number and is formatted with six decimals, while a stored text such as "2.5"
    // is shown as it was written.
    EXPECT_EQ(narrow(page.number->getText()), "1.500000");
    EXPECT_EQ(entriesOf(*page.list), (std::vector<std::string>{"one", "two"}));
    // One entry at this point. It goes to the top of the list, and the list is stored joined with
    // ";".
    page.list->addChosen({L"a;b"});
    page.apply();
    // The face set outside the list is kept, not erased.
    EXPECT_EQ(stored("c"), "DejaVu Sans");
    EXPECT_EQ(stored("b"), "1");
    EXPECT_EQ(stored("r"), "1");
    EXPECT_EQ(stored("l"), "a;b;one;two");
    // A second page reads the string back and splits it at each ";", so the one entry "a;b"
    // returns as "a" and "b".
    MixedPage again(frame_);
    EXPECT_EQ(entriesOf(*again.list), (std::vector<std::string>{"a", "b", "one", "two"}));
}

TEST_F(PreferencesTest, ChangesMakeThePageModifiedAndTheFirstFailingRowIsShown)
{
    MixedPage page(frame_);
    // The default entries "one" and "two" name no files in the test's folder. The rows above the
    // list pass, so the list's message is the one shown, and it names only the first missing file.
    page.validateAll();
    EXPECT_EQ(narrow(page.errorText()), "Files: file one doesn't exist");

    type(page.number, L"abc");
    EXPECT_TRUE(page.isModified());
    EXPECT_TRUE(applyEnabled(page));
    // The double row is above the list row.
    EXPECT_EQ(narrow(page.errorText()), "Can't convert abc to double type");
    // 3 lies between 1.0001 and 10, so this row passes and the message of the list row, which
    // still fails, comes back.
    type(page.number, L"3");
    EXPECT_EQ(narrow(page.errorText()), "Files: file one doesn't exist");
    // 1 is a number but lies just below the minimum of 1.0001. The limits appear in the message
    // with six decimals.
    type(page.number, L"1");
    EXPECT_EQ(narrow(page.errorText()), "Value must be between 1.000100 10.000000");

    // Stored all the same; the message stays; "&Apply" is disabled again.
    click(page.applyButton());
    // A failing check does not keep a value from being stored: 1 is written although it is out of
    // range.
    EXPECT_EQ(written().at("d"), "1");
    EXPECT_FALSE(page.isModified());
    EXPECT_FALSE(applyEnabled(page));
    EXPECT_EQ(narrow(page.errorText()), "Value must be between 1.000100 10.000000");

    // Index 0 is Arial, while the default Courier at index 1 was selected, so this is a real
    // change, and it marks the page modified again after the apply.
    pick(page.combo->getChoice(), 0);
    EXPECT_TRUE(page.isModified());
}

TEST_F(PreferencesTest, RestoreDefaultsPutsTheDefaultsBackAndTheyAreKept)
{
    // Four rows are given values other than their defaults, so that restoring has something to
    // undo. The combo, text and number rows have nothing stored and already show theirs.
    store().Write("b", "0");
    store().Write("i", "20");
    store().Write("r", "0");
    store().Write("l", "x");
    MixedPage page(frame_);
    int notifications = 0;
    page.boolean->Bind(EVT_FIELD_EDITOR_CHANGED, [&](wxCommandEvent& e) {
        ++notifications;
        // Skip lets the event go on to further handlers instead of ending in this one.
        e.Skip();
    });
    click(page.restoreDefaultsButton());
    // The flag went from off to on, yet its editor sent no change event. The modified state
    // checked below therefore cannot come from this row's notification.
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(page.boolean->getCheckBox()->GetValue());
    EXPECT_EQ(page.integer->getSpinCtrl()->GetValue(), 8);
    EXPECT_EQ(page.radio->getRadioBox()->GetSelection(), 1);
    EXPECT_EQ(page.combo->getChoice()->GetSelection(), 1);
    EXPECT_EQ(entriesOf(*page.list), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(narrow(page.number->getText()), "1.500000");
    // Without a text row among them the restored values would otherwise be
    // dropped on leaving the page.
    EXPECT_TRUE(page.isModified());
    EXPECT_TRUE(applyEnabled(page));
}

TEST_F(PreferencesTest, ListEntriesAreAddedAtTheTopOnceAndRemovedBySelection)
{
    MixedPage page(frame_);
    int notifications = 0;
    page.list->Bind(EVT_FIELD_EDITOR_CHANGED, [&](wxCommandEvent& e) {
        ++notifications;
        e.Skip();
    });
    // Each new entry is put at the very top in turn, so /f1, /f2, /f3 end up reversed. "one" is in
    // the list already and is passed over without moving, which leaves three notifications for
    // four names.
    page.list->addChosen({L"/f1", L"/f2", L"one", L"/f3"});
    EXPECT_EQ(entriesOf(*page.list), (std::vector<std::string>{"/f3", "/f2", "/f1", "one", "two"}));
    EXPECT_EQ(notifications, 3);
    EXPECT_TRUE(page.list->contains(L"/f2"));
    // Entries are compared with regard to case.
    EXPECT_FALSE(page.list->contains(L"/F2"));

    // With no row selected nothing is removed and no notification is sent.
    page.list->removeSelected();
    EXPECT_EQ(notifications, 3);
    wxListCtrl* list = page.list->getListCtrl();
    // Rows 1 and 2 are /f2 and /f1. Each removed entry sends its own notification, so the count
    // goes from 3 to 5.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The button is looked up by its label among the children of the list editor alone.
    click(page.list->FindWindowByLabel("-"));
    EXPECT_EQ(entriesOf(*page.list), (std::vector<std::string>{"/f3", "one", "two"}));
    EXPECT_EQ(notifications, 5);
}

TEST_F(PreferencesTest, ChoosersPutWhatWasChosenRelativeToTheApplicationDirectory)
{
    fs::create_directories(folder_.path() / "res/more");
    // The content is of no matter here; the file is only chosen by path and not loaded.
    folder_.write("engine.so", "x");
    const wxString chosenFile = wxString::FromUTF8((folder_.path() / "engine.so").string());
    const wxString chosenFolder = wxString::FromUTF8((folder_.path() / "res/more").string());

    DravelinSDKPreferencePage page(frame_);
    auto* engine = dynamic_cast<FileFieldEditor*>(page.editors().at(0));
    auto* resources = dynamic_cast<DirListEditor*>(page.editors().at(1));
    // The rows are found by position and cast to the expected kind. Stopping here keeps a changed
    // row order from ending in a null pointer below.
    ASSERT_TRUE(engine && resources);
    // The native choosers cannot be driven here: what they are opened with
    // is checked, and what the editors do with a choice.
    std::vector<std::string> opened;
    wxTEST_DIALOG(click(engine->getButton()), RecordedFileChooser(opened));
    // The starting folder is worked out from the application directory by text alone and need not
    // exist. From /a/b/c/d, the three steps up lead to /a/engine/bin/lin-x64.
    EXPECT_EQ(opened, (std::vector<std::string>{"Choose a file", "Dravelin Engine library (*.so)|*.so|All (*)|*",
                                                (folder_.path() / "../../../engine/bin/lin-x64")
                                                    .lexically_normal()
                                                    .string(),
                                                "libDravelinEngine.so"}));
    // The chooser was cancelled, so the row and the page are as before.
    EXPECT_FALSE(page.isModified());
    // The absolute path lies in the application directory and is shortened to a relative one, here
    // just "engine.so".
    engine->takeChosen(chosenFile.ToStdWstring());
    EXPECT_EQ(narrow(engine->getText()), "engine.so");
    EXPECT_TRUE(page.isModified());

    resources->addChosen(chosenFolder.ToStdWstring());
    // The same folder a second time is not added, because its relative form "res/more" is already
    // in the list.
    resources->addChosen(chosenFolder.ToStdWstring());
    EXPECT_EQ(entriesOf(*resources), (std::vector<std::string>{"res/more", "../../../resources"}));
    // "res/more" was created above and passes, so the message is about the default entry.
    resources->validate();
    EXPECT_EQ(narrow(resources->getError()), "Resource directories: directory ../../../resources doesn't exist");
}

TEST_F(PreferencesTest, TheEnginePageRefusesALibraryThatWouldNotLoad)
{
    const std::wstring substitute = wide(qztest::engineLibraryPath());
    const std::wstring lacking =
        wide(qztest::buildFolder() / "tests/fixtures/libqztest_engine_without_release.so");
    // The page starts from a library that loads, so there is a good value to fall back to when the
    // next one is refused.
    store().Write("DravelinEngine", wxString(substitute));
    DravelinSDKPreferencePage page(frame_);
    auto* engine = dynamic_cast<FileFieldEditor*>(page.editors().at(0));
    ASSERT_TRUE(engine);
    page.validateAll();
    // The default resource folder is not there beside the test's folder.
    EXPECT_EQ(narrow(page.errorText()), "Resource directories: directory ../../../resources doesn't exist");

    type(engine, lacking);
    click(page.applyButton());
    // The refused path does not reach the file, and the field returns to the stored path. The
    // message still names the library that was refused and the entry point it lacks.
    EXPECT_EQ(written().at("DravelinEngine"), narrow(substitute));
    EXPECT_EQ(narrow(engine->getText()), narrow(substitute));
    EXPECT_EQ(narrow(page.errorText()),
              "Cannot load " + narrow(lacking) + ": it lacks the entry points qzReleaseObject");
    EXPECT_FALSE(page.isModified());

    // A missing library is stored, its row naming it.
    type(engine, L"missing.so");
    EXPECT_EQ(narrow(page.errorText()), "Engine: file missing.so doesn't exist");
    click(page.applyButton());
    // Only a file that is there but cannot be used is refused. A path with no file behind it is
    // stored, with the row's message as the only sign.
    EXPECT_EQ(written().at("DravelinEngine"), "missing.so");

    type(engine, substitute);
    click(page.applyButton());
    EXPECT_EQ(written().at("DravelinEngine"), narrow(substitute));
    // The path is read anew after the apply, so the change takes effect without a restart.
    EXPECT_EQ(getEngineLibraryPath(), substitute);
}

TEST_F(PreferencesTest, TheRecognitionTreePageHasTheRowsTheActiveKindAsksFor)
{
    // The registry is shared by the whole process, so the active kind is remembered here and put
    // back after the loop.
    ExtensionRegistry& registry = ExtensionRegistry::instance();
    QuillaneExtension* before = registry.activeExtension();
    struct Case {
        const wchar_t* kind;
        std::size_t rows;
    };
    // The kind is made active before the page is built, because the page picks its rows when it is
    // constructed.
    for (const Case c : {Case{L"Test", 2}, Case{L"Plain", 5}}) {
        ASSERT_TRUE(registry.setActive(c.kind));
        RecognitionTreePreferencePage page(frame_);
        EXPECT_EQ(page.editors().size(), c.rows) << narrow(c.kind);
    }
    // The active kind is held as a pointer, but setActive takes a name, so the name is found again
    // by going through the registered kinds.
    for (const auto& [name, kind] : registry.extensions())
        if (kind == before)
            registry.setActive(name);

    ZoomPreferencePage zoom(frame_);
    // Nothing is stored for these keys beforehand. Restoring and applying writes the defaults, and
    // the factor is kept as the text "1.500000", which getZoomFactor() turns back into 1.5.
    click(zoom.restoreDefaultsButton());
    zoom.apply();
    EXPECT_EQ(stored("ZoomFitBehaviour"), "0");
    EXPECT_EQ(stored("ZoomFactor"), "1.500000");
    EXPECT_EQ(stored("MouseWheelZoomFactor"), "1.500000");
    EXPECT_DOUBLE_EQ(getZoomFactor(), 1.5);
}

TEST_F(PreferencesTest, TheDialogPlacesTheEnginePageFirstAndTheKindsPagesBeneathIt)
{
    PreferencesDlg dialog(frame_, "Quillane Preferences");
    wxTreebook* book = dialog.treebook();
    // Each label is the index of the parent page followed by the title, with -1 for a page at the
    // top level. "0 Zoom" is thus a page beneath the first one.
    auto labels = [&] {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            result.push_back(std::to_string(book->GetPageParent(i)) + " " + book->GetPageText(i).ToStdString());
        return result;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"-1 User interface", "0 Recognition tree", "0 Zoom"}));
    EXPECT_EQ(book->GetSelection(), 0);

    dialog.addSdkPage();
    // The second call and the request for the same class in the next line add nothing: the engine
    // page appears once.
    dialog.addSdkPage();
    dialog.addExtensionPage<DravelinSDKPreferencePage>();
    dialog.addExtensionPage<ExtraPage>();
    dialog.addExtensionPage<OtherPage>();
    dialog.addExtensionPage<ExtraTwinPage>();
    // The engine page is inserted in front, so "User interface" moves from index 0 to 3 and its
    // children now name 3 as their parent. ExtraTwinPage is left out because its title is taken,
    // although its class is another.
    EXPECT_EQ(labels(), (std::vector<std::string>{"-1 Dravelin Builder", "0 Extra", "0 Other", "-1 User interface",
                                                  "3 Recognition tree", "3 Zoom"}));
    // The selection is the new first page, not the "User interface" page that was selected before.
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(dialog.GetTitle(), "Quillane Preferences");
}

TEST_F(PreferencesTest, LeavingAnEditedPageAsksWhetherToWriteIt)
{
    PreferencesDlg dialog(frame_, "Quillane Preferences");
    wxTreebook* book = dialog.treebook();
    // Not edited: no question.
    int questions = 0;
    // Optional keeps the expectation from failing when no box appears, which is the outcome wanted
    // here. The count then shows that none did.
    wxTEST_DIALOG(book->SetSelection(2), CountedQuestion(questions).Optional());
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(book->GetSelection(), 2);
    auto* zoom = dynamic_cast<ZoomPreferencePage*>(dialog.page(2));
    ASSERT_TRUE(zoom);
    // Row 1 holds ZoomFactor. The typed text marks the page modified, and that is what brings up
    // the question.
    type(dynamic_cast<StringFieldEditor*>(zoom->editors().at(1)), L"4");

    // Cancel stops the page change: the selection stays on the zoom page, and the edit is neither
    // written nor lost.
    wxTEST_DIALOG(book->SetSelection(1), wxExpectModal<wxMessageDialog>(wxCANCEL));
    EXPECT_EQ(book->GetSelection(), 2);
    EXPECT_TRUE(zoom->isModified());
    EXPECT_EQ(written().count("ZoomFactor"), 0u);

    wxTEST_DIALOG(book->SetSelection(1), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_FALSE(zoom->isModified());
    EXPECT_EQ(written().at("ZoomFactor"), "4");
    // The answer OK stores the whole page, so the untouched row is written with its default too.
    EXPECT_EQ(written().at("MouseWheelZoomFactor"), "1.500000");
}

TEST_F(PreferencesTest, OkWritesThePageOnShowAndCancelKeepsWhatWasApplied)
{
    {
        PreferencesDlg dialog(frame_, "Quillane Preferences");
        dialog.treebook()->SetSelection(1);
        click(dialog.FindWindow(wxID_OK));
        // Unedited, yet every row was stored.
        EXPECT_EQ(written().at("TreeFontName"), "Arial Unicode MS");
        EXPECT_EQ(written().at("TreeFontSize"), "8");
        // Only the page on show is stored by OK. The zoom page was not selected, so its keys do
        // not appear in the file.
        EXPECT_EQ(written().count("ZoomFactor"), 0u);
    }
    {
        PreferencesDlg dialog(frame_, "Quillane Preferences");
        dialog.treebook()->SetSelection(2);
        auto* zoom = dialog.page(2);
        // Row 2 holds MouseWheelZoomFactor. The 2 is applied and stays in the file; the 3 typed
        // after it is dropped by Cancel.
        type(dynamic_cast<StringFieldEditor*>(zoom->editors().at(2)), L"2");
        click(zoom->applyButton());
        type(dynamic_cast<StringFieldEditor*>(zoom->editors().at(2)), L"3");
        click(dialog.FindWindow(wxID_CANCEL));
    }
    EXPECT_EQ(written().at("MouseWheelZoomFactor"), "2");
}

TEST_F(PreferencesTest, TheMenuCommandOpensTheDialogAndEachPageKeepsItsValue)
{
    // Made with new because Destroy() at the end of the test deletes it.
    auto* frame = new QuillaneFrame(store());
    frame->Show();
    qztest::processEvents();
    auto openPreferences = [&] {
        // The command is sent to the frame as the menu would send it. The call returns only when
        // the dialog has ended, so the session set up around it runs within it.
        wxCommandEvent command(wxEVT_MENU, ids::Preferences);
        frame->ProcessWindowEvent(command);
    };
    // Each page changed and applied in turn, "&OK" on the last.
    wxTEST_DIALOG(openPreferences(), DialogSession([&](PreferencesDlg& dialog) {
                      EXPECT_EQ(dialog.GetTitle(), "Quillane Preferences");
                      EXPECT_EQ(dialog.GetParent(), frame);
                      wxTreebook* book = dialog.treebook();
                      book->SetSelection(1);
                      auto* size = dynamic_cast<IntegerFieldEditor*>(dialog.page(1)->editors().at(1));
                      size->getSpinCtrl()->SetValue(13);
                      // Setting a spin control from code sends no event, so the editor is told of
                      // the change by hand.
                      size->notifyChanged();
                      // Applied before the page is left. An edited page would bring up the
                      // question about writing it, and this session expects no message box.
                      click(dialog.page(1)->applyButton());
                      book->SetSelection(2);
                      auto* radio = dynamic_cast<RadioFieldEditor*>(dialog.page(2)->editors().at(0));
                      // The radio box sends no event when set from code either. The text typed in
                      // the next line marks the page modified, and OK stores both rows.
                      radio->getRadioBox()->SetSelection(1);
                      type(dynamic_cast<StringFieldEditor*>(dialog.page(2)->editors().at(1)), L"2.25");
                      click(dialog.FindWindow(wxID_OK));
                      return wxID_OK;
                  }));
    auto entries = written();
    EXPECT_EQ(entries.at("TreeFontSize"), "13");
    EXPECT_EQ(entries.at("ZoomFitBehaviour"), "1");
    EXPECT_EQ(entries.at("ZoomFactor"), "2.25");
    // 2.25 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(getZoomFactor(), 2.25);

    // Opened again, the pages show what was stored; Cancel writes nothing.
    wxTEST_DIALOG(openPreferences(), DialogSession([&](PreferencesDlg& dialog) {
                      // The pages are filled when the dialog is built, so their rows can be read
                      // without selecting them first.
                      auto* size = dynamic_cast<IntegerFieldEditor*>(dialog.page(1)->editors().at(1));
                      EXPECT_EQ(size->getSpinCtrl()->GetValue(), 13);
                      auto* factor = dynamic_cast<StringFieldEditor*>(dialog.page(2)->editors().at(1));
                      EXPECT_EQ(narrow(factor->getText()), "2.25");
                      type(factor, L"5");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(written().at("ZoomFactor"), "2.25");
    // The frame was built on the fixture's store, so its deletion is carried out here, while the
    // store still exists.
    frame->Destroy();
    qztest::processEvents();
}
