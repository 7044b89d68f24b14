// The analyzer result's image as the viewer asks for it, under Xvfb: the
// boxes that tell why there is none (rendering switched off, no program, a
// failed conversion naming the log), the image Inkscape makes, and the
// preference page "Dravelin Analyzer" with its four rows.
#include "tests/kinds/analyzer/analyzer_kind_fixture.h"

#include "app/gui/dialog_expectations.h"
#include "settings/application_directory.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "kinds/analyzer/analyzer_image.h"
#include "kinds/analyzer/analyzer_preference_page.h"
#include "toolkit_tests.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/treebook.h>

#include <fstream>

using namespace quillane;
using qztest::strokeLine;

namespace {

namespace fs = std::filesystem;

// Gives each test one finished analyzer result, with home, settings and drawings kept inside the
// temporary folder. The tests then differ only in the preferences and programs they set before
// calling renderImage.
class AnalyzerImageGuiTest : public qztest::AnalyzerKindTest {
protected:
    void SetUp() override
    {
        AnalyzerKindTest::SetUp();
        fs::create_directories(temp.path() / "home");
        // Conversion files go to the test's own folder, so files of another run cannot be taken
        // for this one's.
        store.Write("InkscapeTemporaryDirectory", wxString(temp.path().string()));
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use result
        // 0 without checking that it exists.
        ASSERT_EQ(runAnalyzer(L"AddResource layout.res\n" + strokeLine({{0, 0}, {100, 50}})), "");
        ASSERT_EQ(context->resultCount(), 1u);
    }
    void TearDown() override
    {
        // The log path outlives the fixture, and the failure box adds a paragraph when one is set.
        // Left in place it would change the text later tests expect.
        setProgramLogFilePath(L"");
        AnalyzerKindTest::TearDown();
    }

    // An image of an earlier result, which no outcome may leave behind.
    void staleImage() const { std::ofstream(getAnalyzerPngFileName()) << "stale"; }

    // As members these are set after the base class has made the temporary folder and before SetUp
    // runs. The home folder itself is only created there.
    const qztest::ScopedEnv home{"HOME", (temp.path() / "home").string()};
    const qztest::ScopedEnv config{"XDG_CONFIG_HOME", (temp.path() / "home/config").string()};
    const qztest::ScopedEnv cache{"XDG_CACHE_HOME", (temp.path() / "home/cache").string()};
};

// This is the whole expected message, so a change in the program's wording has to be repeated
// here, spacing included.
const std::wstring kHint =
    L"A better visualization of the analyzer result can be obtained with  an SVG to PNG converter (visit "
    L"\"https://inkscape.org\" to download such a converter) and set Quillane Preferences to use it.\n\n"
    L"This message can be disabled by deactivating the \"Render analyzer result as image\" checkbox in your "
    L"Preferences.";

} // namespace

TEST_F(AnalyzerImageGuiTest, SwitchedOffOrWithoutAProgramOnlyABoxSaysWhy)
{
    staleImage();
    store.Write("AnalyzerSvgRendering", "0");
    // wxTEST_DIALOG answers the modal box in place of a user and fails if the expected one does
    // not come up. The call under test has to stand inside it, or the box would wait for a click.
    wxTEST_DIALOG(EXPECT_FALSE(analyzerResult(0).renderImage()),
                  qztest::ExpectMessage(L"Svg to png process is disabled. Check your preferences.",
                                        L"Svn to png disabled", wxID_OK, wxICON_ERROR, false));
    // The old image goes even though nothing was rendered; otherwise the viewer could show the
    // picture of another result.
    EXPECT_FALSE(fs::exists(getAnalyzerPngFileName()));

    // Stored empty.
    store.Write("AnalyzerSvgRendering", "1");
    store.Write("InkscapeExecutable", "");
    // A missing program gives a warning with advice on getting one, whereas rendering switched off
    // and a failed conversion are reported as errors.
    wxTEST_DIALOG(EXPECT_FALSE(analyzerResult(0).renderImage()),
                  qztest::ExpectMessage(kHint, L"Analyzer SVG rendering failed", wxID_OK, wxICON_WARNING, false));
    EXPECT_FALSE(fs::exists(getAnalyzerSvgFileName())) << "no document is written without a program";

    // Absent before the preference page was ever built: the program is
    // found on PATH all the same.
    store.DeleteEntry("InkscapeExecutable");
    // Building the preference page leaves a computed default behind. It is reset here so that the
    // search on PATH is what finds the program.
    setComputedDefault("InkscapeExecutable", L"");
    fs::create_directories(temp.path() / "bin");
    const fs::path program = temp.path() / "bin" / "inkscape";
    std::ofstream(program) << "#!/bin/sh\necho 'found on the path' >&2\nexit 2\n";
    // A newly written file is not executable; without this the script could not be started and its
    // line would never reach the log.
    fs::permissions(program, fs::perms::owner_all);
    {
        // The test's folder comes first, so its script wins over an inkscape in /usr/bin. The
        // block ends the changed PATH and the log capture together.
        const qztest::ScopedEnv path("PATH", (temp.path() / "bin").string() + ":/usr/bin");
        const qztest::CapturedLog log;
        wxTEST_DIALOG(EXPECT_FALSE(analyzerResult(0).renderImage()),
                      qztest::ExpectMessage(L"Svg2Png process failed: the analyzer result is not displayed.",
                                            L"Svn2Png rendering failed", wxID_OK, wxICON_ERROR, false));
        EXPECT_NE(log.text.find("found on the path"), std::string::npos) << log.text;
    }
    setComputedDefault("InkscapeExecutable", L"");
}

TEST_F(AnalyzerImageGuiTest, AFailedConversionIsLoggedAndNamesTheLog)
{
    const fs::path program = temp.path() / "failing";
    std::ofstream(program) << "#!/bin/sh\necho 'cannot export' >&2\nexit 2\n";
    fs::permissions(program, fs::perms::owner_all);
    // A full path is stored this time, so the outcome does not depend on PATH.
    store.Write("InkscapeExecutable", wxString(program.string()));
    staleImage();
    const qztest::CapturedLog log;
    wxTEST_DIALOG(EXPECT_FALSE(analyzerResult(0).renderImage()),
                  qztest::ExpectMessage(L"Svg2Png process failed: the analyzer result is not displayed.",
                                        L"Svn2Png rendering failed", wxID_OK, wxICON_ERROR, false));
    // The program's error output must reach the log, since the box itself does not tell the cause.
    EXPECT_NE(log.text.find("cannot export"), std::string::npos) << log.text;
    EXPECT_FALSE(fs::exists(getAnalyzerPngFileName()));
    EXPECT_TRUE(fs::exists(getAnalyzerSvgFileName())) << "the document was written for the program";

    // With a log file set, the same failure adds a second paragraph with its path. The first call
    // above ran without one and shows the short form.
    setProgramLogFilePath(L"/var/log/quillane.log");
    wxTEST_DIALOG(EXPECT_FALSE(analyzerResult(0).renderImage()),
                  qztest::ExpectMessage(L"Svg2Png process failed: the analyzer result is not displayed.\n\n"
                                        L"More details can be found in the log file: /var/log/quillane.log",
                                        L"Svn2Png rendering failed", wxID_OK, wxICON_ERROR, false));
}

TEST_F(AnalyzerImageGuiTest, InkscapeMakesAFreshImage)
{
    // This test runs the real program, so Inkscape has to be installed where PATH finds it.
    store.Write("InkscapeExecutable", "inkscape");
    // The old file holds plain text and cannot be loaded as PNG, so an image that loads below must
    // be newly made.
    staleImage();
    EXPECT_TRUE(analyzerResult(0).renderImage());
    const wxImage image(wxString(getAnalyzerPngFileName().string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    // The size is the width and height the SVG document states for its frame, whatever the extent
    // of the ink.
    EXPECT_EQ(image.GetWidth(), 744);
    EXPECT_EQ(image.GetHeight(), 1052);
}

TEST_F(AnalyzerImageGuiTest, ThePreferencePageHasItsFourRows)
{
    // Neither this folder nor a program in it is created here. The default expected below
    // therefore comes from the entry on PATH itself, and it is chosen although /usr/bin stands
    // before it.
    const fs::path bin = temp.path() / "Inkscape-1.2";
    const qztest::ScopedEnv path("PATH", "/usr/bin:" + bin.string());
    PreferencesDlg dialog(nullptr, "Quillane Preferences");
    // Only the analyzer page is asked for, yet the engine page has to be there as its parent,
    // which is why two pages are expected.
    dialog.addExtensionPage<DravelinAnalyzerPreferencePage>();
    wxTreebook* book = dialog.treebook();
    ASSERT_GE(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), "Dravelin Builder");
    EXPECT_EQ(book->GetPageText(1), "Dravelin Analyzer") << "beneath the engine page";
    const auto* page = dynamic_cast<PreferencePage*>(book->GetPage(1));
    ASSERT_NE(page, nullptr);
    std::vector<std::wstring> rows;
    // Key and label are joined, so one comparison covers the settings' names, their wording and
    // the order of the rows.
    for (const FieldEditor* editor : page->editors())
        rows.push_back(editor->getKey() + L": " + editor->getLabelText());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"AnalyzerSvgRendering: Render analyzer result as image",
                                               L"HideInkscapeExecution: Hide render execution windows",
                                               L"InkscapeExecutable: Inkscape executable path",
                                               L"InkscapeTemporaryDirectory: Inkscape temporary directory"}));
    // Building the page computed the program's default.
    EXPECT_EQ(getInkscapeExecutable(), bin.wstring() + L"/inkscape");
    // Index 2 is the executable's row in the list above. If the rows are reordered, this index has
    // to follow.
    const auto* program = dynamic_cast<const FileFieldEditor*>(page->editors()[2]);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getText(), bin.wstring() + L"/inkscape");

    // Kept to be looked at.
    book->SetSelection(1);
    dialog.Show();
    // The dialog has to be painted before its pixels are copied from the screen, so the pending
    // events are handled first.
    qztest::processEvents();
    wxClientDC screen(&dialog);
    const wxSize size = dialog.GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    // Takes the bitmap out of the drawing context, which must let go of it before it is used
    // elsewhere, here for saving.
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(wxString((qztest::buildFolder() / "tests/analyzer_preferences.png").string()), wxBITMAP_TYPE_PNG);
    dialog.Hide();
    // The computed default points into this test's temporary folder and would mislead later tests.
    setComputedDefault("InkscapeExecutable", L"");
}
