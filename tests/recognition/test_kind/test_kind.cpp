/*
 * Supplies a small recognition kind whose results can be predicted from the script alone. The
 * parser checks a script into fields, while the recognizer carries out the lines, gathering
 * resources and strokes until the field ends. It then delivers a result labelled with the
 * resources' type numbers and scored by the count of strokes. The extension creates both and is
 * registered under the name "Test".
 */
#include "recognition/test_kind/test_kind.h"

#include "document/number_text.h"
#include "document/utf8_text.h"
#include "recognition/extension_registry.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

namespace qztest {

using namespace quillane;

bool TestField::validate()
{
    // Any one of the three is enough to pass.
    if (activeBoxes().empty() && resources().empty() && strokes().empty()) {
        setErrorText(L"Nothing to recognize in field " + name());
        return false;
    }
    return true;
}

bool TestField::setLevel(const std::int32_t& level)
{
    // 0 and 9 are accepted; a refused value leaves level_ as it was.
    if (level < 0 || level > 9) {
        setErrorText(L"Level must be between 0 and 9");
        return false;
    }
    level_ = level;
    return true;
}

TestParser::TestParser()
{
    addActiveBoxCommand();
    addResourceCommand();
    addResDirCommand();
    addStrokeCommand();
    addLineParser<std::int32_t, TestField>(L"SetLevel", L"level", readInt, &TestField::setLevel);
}

std::unique_ptr<IRecognitionField> TestParser::createField(const std::wstring& name) const
{
    return std::make_unique<TestField>(name);
}

bool TestResult::containsPoint(const Point& point) const
{
    FloatBox box;
    // The boxes are united first, so a point in the gap between two strokes also counts as inside.
    for (const StrokeList& strokes : ink())
        box.unite(strokes.boundingBox());
    return box.contains(point);
}

bool TestRecognizer::processLine(const ScriptLine& line)
{
    // Recorded before it is handled, so a line that throws is in the list too.
    lines.push_back(line.toText());
    if (line.isCommand(L"loaddravelinengine")) {
        context().setEngineLibraryPath(line);  // its refusal names the line already
        return true;
    }
    try {
        return handle(line);
    } catch (const QuillaneException& error) {
        // Puts the script line in front of the engine's message, as in "AddStroke 1: message!".
        throw QuillaneException(line.toText() + L": " + widenUtf8(error.what()) + L"!");
    }
}

bool TestRecognizer::handle(const ScriptLine& line)
{
    if (line.isCommand(L"addresdir")) {
        addResourceDirectory(line.argumentText());
    } else if (line.isCommand(L"startfield")) {
        // The previous field must end before the name is set: endField() uses name_ for its result
        // and then clears it.
        endField();
        name_ = line.argumentText();
    } else if (line.isCommand(L"addresource")) {
        EngineObjectRef resource = context().loadResource(getEngine(), line.argumentText());
        // Checked before it is stored, so resources_ holds no null object.
        context().check(resource.object() != nullptr);
        resources_.push_back(std::move(resource));
    } else if (line.isCommand(L"addstroke")) {
        std::wistringstream in = numberInput(line.argumentText());
        Stroke stroke;
        readStrokePoints(in, stroke);
        strokes_.push_back(std::move(stroke));
    } else if (line.isCommand(L"endfield")) {
        endField();
    } else {
        return false;
    }
    return true;
}

void TestRecognizer::endField()
{
    // Lets an endfield be followed by a startfield without a second, empty result.
    if (resources_.empty() && strokes_.empty())
        return;
    std::wstring label;
    for (const EngineObjectRef& resource : resources_) {
        const qzTypeId type = engineApi().qzGetType(resource.engine(), resource.object());
        context().check(type != qzTypeId(-1));
        // Types 3 and 7 give "3,7".
        label += (label.empty() ? L"" : L",") + std::to_wstring(type);
    }
    auto result = std::make_unique<TestResult>(std::vector<StrokeList>{strokes_}, name_, label);
    result->setScore(double(strokes_.size()));
    // Emptied after the result has its copy and its score, but before delivery, so the next field
    // starts empty even if delivery throws.
    resources_.clear();
    strokes_.clear();
    name_.clear();
    context().deliverResult(std::move(result));
}

std::unique_ptr<RecognitionConfigurationParser> TestExtension::createConfigurationParser() const
{
    return std::make_unique<TestParser>();
}

std::unique_ptr<Recognizer> TestExtension::createRecognizer(RecognitionContext& context) const
{
    return std::make_unique<TestRecognizer>(context);
}

TestExtension& testExtension()
{
    // Built on the first call and kept until the program exits, so the pointer given to the
    // registry stays valid.
    static TestExtension extension;
    return extension;
}

void registerTestExtension()
{
    ExtensionRegistry::instance().registerExtension(L"Test", &testExtension());
}

} // namespace qztest
