/*
 * Carries out the script commands that recognition kinds share and finds a page stroke in a
 * result's ink. processKindLine sends the engine library command to the context and other lines to
 * the kind's handler, while handleFieldCommand sorts ink-field lines into the kind's callbacks.
 * Folders, the engine and loaded resources are reached through the context, so the recognizers of
 * a page work with the same ones.
 */
#include "recognition/recognizer.h"

#include "settings/application_directory.h"
#include "settings/settings.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "recognition/engine_calls.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/script_vocabulary.h"

#include <wx/filename.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace quillane {

Recognizer::~Recognizer() = default;

void Recognizer::addResourceDirectory(const std::wstring& directory)
{
    // Taken against the base, an empty name would stand for the base folder itself.
    if (directory.empty())
        return;
    // Every field names its folders again: such a path is only looked up.
    if (isPlainAbsolutePath(directory)) {
        if (const std::optional<std::wstring> found = existingDirectory(directory, std::wstring()))
            context_.addResourceDirectory(*found);
        // Returns even when the folder was not found: an absolute path has no base to be tried
        // against.
        return;
    }
    const std::wstring base = baseDirectory_.empty() ? getApplicationDirectory() : baseDirectory_;
    wxFileName name = wxFileName::DirName(wxString(directory));
    // The base is passed explicitly because Normalize otherwise uses the process's current
    // directory. With base /opt/app, the argument ../res becomes /opt/res/.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxString(base));
    if (name.DirExists())
        context_.addResourceDirectory(name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).ToStdWstring());
}

const EngineHandle& Recognizer::getEngine()
{
    return context_.engine();
}

void Recognizer::attachResource(const std::function<qzObject()>& owner, const std::wstring& name)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef resource = context_.loadResource(engine, name);
    context_.check(resource.object() != nullptr);
    const auto& attachments = requireEngineInterface<qzAttachmentsTable>(engine.get(), QZ_IF_ATTACHMENTS);
    // A nonzero return means attached. The owner is called within this expression, after the
    // resource and the attachments table have been obtained.
    context_.check(attachments.attach(engine.get(), owner(), resource.object()) != 0);
}

bool Recognizer::processKindLine(const ScriptLine& line, const std::function<bool()>& handle)
{
    // Handled outside handleNamingLine because the context's refusal already names the line;
    // wrapping it would name the line twice.
    if (isCommandWord(line, L"loaddravelinengine")) {
        context_.setEngineLibraryPath(line);
        return true;
    }
    return handleNamingLine(line, handle);
}

bool Recognizer::handleFieldCommand(const ScriptLine& line, std::wistream& in, const FieldCommands& commands)
{
    // Made once: every line of a field's script is tested against them.
    static const std::wstring addResDir = addResDirKeyword();
    static const std::wstring addResource = addResourceKeyword();
    static const std::wstring addStroke = addStrokeKeyword();
    static const std::wstring startField = startFieldKeyword();
    if (isCommandWord(line, addResDir)) {
        addResourceDirectory(line.argumentText());
    } else if (isCommandWord(line, addResource)) {
        commands.addResource(line.argumentText());
    } else if (isCommandWord(line, addStroke)) {
        commands.addStroke(readPointPairs(in));
    } else if (isCommandWord(line, L"addstroke2")) {
        // The id must be consumed first or it would be read as a coordinate: from "7 10 20 30 40"
        // the pairs left are 10 20 and 30 40.
        std::int32_t unused = 0;
        in >> unused;
        commands.addStroke(readPointPairs(in));
    } else if (isCommandWord(line, L"endfield") || isCommandWord(line, startField)) {
        // A name on a StartField line is not passed on; the callback only learns that the field
        // ended.
        commands.endField();
    } else {
        // Nothing has been read from the stream on this path, so the caller can still parse the
        // arguments.
        return false;
    }
    return true;
}

bool isCommandWord(const ScriptLine& line, std::wstring_view word)
{
    return equalsIgnoringCase(line.command, word);
}

bool handleNamingLine(const ScriptLine& line, const std::function<bool()>& handle)
{
    try {
        return handle();
    } catch (const QuillaneException& error) {
        // Other exception types pass through unchanged. Nesting this wrapper would add the line's
        // text once per level.
        throw QuillaneException(narrowToUtf8(line.toText()) + ": " + error.what() + "!");
    }
}

RecognitionResult::RecognitionResult(std::vector<StrokeList> ink, std::wstring name, std::wstring label)
    : ink_(std::move(ink)), name_(std::move(name)), label_(std::move(label))
{
}

RecognitionResult::~RecognitionResult() = default;

RecognitionResult::InkPlace RecognitionResult::inkPlaceOf(const Stroke& pageStroke) const
{
    // Points reach the recognizer as text of six significant digits.
    const auto near = [](float a, float b) {
        // The tolerance is relative above 1 and absolute below: 1234.567 written as 1234.57
        // differs by 0.003, within the 0.012 allowed.
        return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a));
    };
    const auto same = [&](const Stroke& stroke) {
        // Without the empty test, two strokes of no points would match.
        if (stroke.size() != pageStroke.size() || stroke.empty())
            return false;
        for (std::size_t i = 0; i < stroke.size(); ++i)
            if (!near(pageStroke[i].x, stroke[i].x) || !near(pageStroke[i].y, stroke[i].y))
                return false;
        return true;
    };
    // The first match wins, so duplicate strokes yield the earliest place. The INT_MAX bounds keep
    // both casts in range.
    for (std::size_t u = 0; u < ink_.size() && u <= static_cast<std::size_t>(INT_MAX); ++u)
        for (std::size_t j = 0; j < ink_[u].size() && j <= static_cast<std::size_t>(INT_MAX); ++j)
            if (same(ink_[u][j]))
                return {static_cast<int>(u), static_cast<int>(j)};
    return {};
}

} // namespace quillane
