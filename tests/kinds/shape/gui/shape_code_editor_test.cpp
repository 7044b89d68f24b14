// The shape kind's script editor under Xvfb: its widgets as the kind's table
// lists them, the lines they write and the check of those lines, and the
// choosers over the resource directories.
#include "kinds/shape/shape_code_editor.h"
#include "kinds/shape/shape_extension.h"
#include "kinds/shape/shape_field.h"

#include "tests/dialogs/script_editor/gui/code_field_driver.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using ShapeCodeEditorTest = qztest::KindEditorTest;

} // namespace

TEST_F(ShapeCodeEditorTest, TheKindsEditorWithItsTenWidgets)
{
    CodeEditor& editor = open(shapeExtension());
    ASSERT_NE(dynamic_cast<ShapeCodeEditor*>(&editor), nullptr);
    EXPECT_NE(dynamic_cast<ShapeRecognitionConfigurationParser*>(editor.createConfigurationParser().get()), nullptr);
    // The spinners start where a field starts.
    const std::vector<std::string> expected{
        "0 main AddActiveBox |x y width height| [-500 -500 10000 10000]",
        "1 main AddResource |name| file",
        "2 main AddResDir |dir| dir at ||",
        "3 main StartField |[id]| shown",
        "4 advanced SetModelDetectionSensitivity |weight shape| shown",
        "5 advanced SetBeautifierAlignmentStrength |strength where strength between 0 and 100| spin 0..100 = 50",
        "6 advanced SetBeautifierCongruenceStrength |strength where strength between 0 and 100| spin 0..100 = 50",
        "7 advanced SetBeautifierConnectionStrength |strength where strength between 0 and 100| spin 0..100 = 50",
        "8 advanced SetRejectDetectionSensitivity |x where x between 0 and 100| spin 0..100 = 50",
        "9 advanced SetScratchOutDetectionSensitivity |x where x between 0 and 100| spin 0..100 = 50",
    };
    EXPECT_EQ(qztest::describeFields(editor), expected);
    const ShapeRecognitionField field(L"f");
    for (const auto* level : {&field.alignmentStrength(), &field.congruenceStrength(), &field.connectionStrength(),
                              &field.rejectSensitivity(), &field.scratchOutSensitivity()})
        EXPECT_EQ(level->value(), 50);
}

TEST_F(ShapeCodeEditorTest, WidgetsWriteLinesTheShapeCheckReads)
{
    CodeEditor& editor = open(shapeExtension());
    // A value widget's line ends in the blank that lets the user go on typing.
    qztest::click(qztest::fieldOf<ChoiceListField>(editor, L"AddActiveBox").links().at(0));
    EXPECT_EQ(sampleText(), L"AddActiveBox -500 -500 10000 10000 \n");

    // The spinners keep to the levels the check takes.
    auto& alignment = qztest::fieldOf<SpinCodeField>(editor, L"SetBeautifierAlignmentStrength");
    qztest::turn(alignment, 140);
    EXPECT_EQ(alignment.spin()->GetValue(), 100);
    qztest::turn(qztest::fieldOf<SpinCodeField>(editor, L"SetRejectDetectionSensitivity"), -5);
    EXPECT_EQ(sampleText(), L"AddActiveBox -500 -500 10000 10000 \nSetBeautifierAlignmentStrength 100 \n"
                            L"SetRejectDetectionSensitivity 0 \n");
    for (const std::wstring& message : messages())
        EXPECT_EQ(message.find(L"Set"), std::wstring::npos) << message;

    // The weight and name are the user's to type: the bare word is refused
    // with the command's syntax, and a level out of range by the field.
    editor.scriptBox(sampleBox)->SetValue("");
    qztest::click(qztest::fieldOf(editor, L"SetModelDetectionSensitivity").link());
    EXPECT_EQ(sampleText(), L"SetModelDetectionSensitivity \n");
    editor.scriptBox(sampleBox)->AppendText("SetScratchOutDetectionSensitivity 101\n");
    const std::vector<std::wstring> found = messages();
    EXPECT_NE(std::find(found.begin(), found.end(), L"Syntax is: SetModelDetectionSensitivity weight shape"),
              found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), L"Choose a level range from 0 to 100"), found.end());
}

TEST_F(ShapeCodeEditorTest, ChoosersWithoutResourceDirectoriesWriteFullPaths)
{
    const std::wstring chosen = settings.folder().write("mine.res", "{}");
    CodeEditor& editor = open(shapeExtension());
    EXPECT_EQ(qztest::fieldOf<DirChooserField>(editor, L"AddResDir").initialDirectory(), L"");
    choose(L"AddResource", chosen);
    EXPECT_EQ(sampleText(), L"AddResource " + chosen + L" \n");
}

TEST_F(ShapeCodeEditorTest, ChoosersStartAtTheFirstResourceDirectory)
{
    const std::wstring directory = resources({{"shapes.res", "{}"}});
    settings.store().Write("ResourceDirectories", wxString(directory + L";/tmp"));
    CodeEditor& editor = open(shapeExtension());
    EXPECT_EQ(qztest::fieldOf<DirChooserField>(editor, L"AddResDir").initialDirectory(), directory + L"/");
    // A resource inside it is written relative to it.
    choose(L"AddResource", directory + L"/shapes.res");
    EXPECT_EQ(sampleText(), L"AddResource shapes.res \n");
}
