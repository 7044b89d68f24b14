/*
 * Keeps a page's engine and results and drives its recognition runs. runScript feeds the prologue,
 * the segmentation and a closing line to the recognizer, which comes back here for the engine, for
 * resources and to deliver results. Results gather in delivery order until the next run with a
 * recognizer clears them. recognitionOf attaches this state to a page, and runRecognition joins
 * the page's own script to it.
 */
#include "recognition/recognition_context.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"
#include "recognition/recognizer.h"

#include <wx/filename.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace quillane {

RecognitionContext::RecognitionContext()
{
    // The error_code overload does not throw: when the current directory cannot be read, the list
    // simply starts empty.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error)
        resourceDirectories_.push_back(widenUtf8(current.string()));
}

RecognitionContext& recognitionOf(const Page& page)
{
    // Only this layer makes page states, and only of this type.
    if (!page.state)
        page.state = std::make_unique<RecognitionContext>();
    // The unchecked cast holds only while every page state is a RecognitionContext.
    return static_cast<RecognitionContext&>(*page.state);
}

void runRecognition(Page& page, Recognizer* recognizer, const std::vector<ScriptLine>& prologue,
                    const RecognitionContext::ResultCallback& owner)
{
    recognitionOf(page).runScript(recognizer, prologue, page.scriptInk.script, owner);
}

RecognitionContext::~RecognitionContext()
{
    results_.clear();
    engine_.reset();
}

const EngineHandle& RecognitionContext::engine()
{
    // The library path is read only here, so a path set later takes effect at the next creation. A
    // failed creation leaves engine_ null, and check then throws without an engine to ask.
    if (!engine_) {
        engine_ = EngineLibraryRegistry::instance().createEngine(engineLibraryPath_);
        check(engine_ != nullptr);
    }
    return engine_;
}

const EngineHandle& RecognitionContext::recreateEngine()
{
    // The reset comes first because engine() creates only when engine_ is null; if creation fails,
    // the page is left without an engine until a later call succeeds.
    engine_.reset();
    return engine();
}

void RecognitionContext::releaseChecked(EngineObjectRef& object) const
{
    if (object.object() == nullptr)
        return;
    // Read before detach() empties the holder, as the release needs both the engine and the
    // object.
    const qzEngine engine = object.engine();
    check(engineApi().qzReleaseObject(engine, object.detach()) != 0);
}

void RecognitionContext::setEngineLibraryPath(const ScriptLine& line)
{
    const std::wstring path = line.argumentText();
    if (EngineLibraryRegistry::libraryKey(path) != EngineLibraryRegistry::libraryKey(std::wstring()))
        throw QuillaneException(line.toText() + L": engine library not allowed!");
    engineLibraryPath_ = path;
}

void RecognitionContext::addResourceDirectory(const std::wstring& directory)
{
    if (directory.empty())
        return;
    wxFileName name = wxFileName::DirName(wxString(directory));
    // Neither dots nor relative paths are resolved, so "a/../b" and "b" are two entries.
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_TILDE | wxPATH_NORM_LONG);
    std::wstring text = name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).ToStdWstring();
    // The size test keeps the root "/" whole, while "/data/res/" becomes "/data/res".
    if (text.size() > 1 && text.back() == L'/')
        text.pop_back();
    if (std::find(resourceDirectories_.begin(), resourceDirectories_.end(), text) == resourceDirectories_.end())
        resourceDirectories_.push_back(std::move(text));
}

void RecognitionContext::runScript(Recognizer* recognizer, const std::vector<ScriptLine>& prologue,
                                   const Script& segmentation, const ResultCallback& callback)
{
    // The first callback recorded stays for the life of the context, and a call without a
    // recognizer serves just to record it.
    if (!resultCallback_)
        resultCallback_ = callback;
    if (!recognizer)
        return;
    results_.clear();
    ResourceFiles files;
    runFiles_ = &files;
    // runFiles_ points at a local, so it must be cleared on every way out, exceptions included;
    // otherwise a later loadResource would use a dead object.
    struct Forget {
        ResourceFiles*& files;
        ~Forget() { files = nullptr; }
    } forget{runFiles_};
    for (const ScriptLine& line : prologue)
        recognizer->processLine(line);
    // The lines were made on other threads and wait in memory apart: the
    // next line's content and the one after it are asked for ahead.
    for (auto line = segmentation.begin(); line != segmentation.end(); ++line) {
        if (const auto next = std::next(line); next != segmentation.end()) {
            next->prefetchContent();
            if (const auto after = std::next(next); after != segmentation.end())
                after->prefetchLine();
        }
        recognizer->processLine(*line);
    }
    recognizer->processLine(ScriptLine::fromText(L"EndField"));
}

EngineObjectRef RecognitionContext::loadResource(const EngineHandle& engine, const std::wstring& fileName)
{
    return loadEngineResource(engine, resourceDirectories_, fileName, runFiles_);
}

void RecognitionContext::deliverResult(std::unique_ptr<RecognitionResult> result)
{
    if (!result)
        return;
    // The address is noted before the move, which leaves result null.
    RecognitionResult* delivered = result.get();
    results_.push_back(std::move(result));
    if (!resultCallback_)
        return;
    try {
        resultCallback_(delivered);
    } catch (...) {
        // Looked up by address instead of taken from the back, because the callback may have
        // changed the list.
        const auto kept = std::find_if(results_.begin(), results_.end(),
                                       [delivered](const auto& held) { return held.get() == delivered; });
        if (kept != results_.end())
            results_.erase(kept);
        throw;
    }
}

// The pointer stays owned by results_ and is valid only until the result is removed there, as at
// the start of the next run.
RecognitionResult* RecognitionContext::resultAt(const Point& point) const
{
    for (const auto& result : results_)
        if (result->containsPoint(point))
            return result.get();
    return nullptr;
}

std::wstring RecognitionContext::resultName(long long index) const
{
    // The sign is tested before the conversion to unsigned, so -1 gives an empty name, as does 3
    // with three results.
    if (index < 0 || static_cast<unsigned long long>(index) >= results_.size())
        return {};
    return results_[static_cast<std::size_t>(index)]->name();
}

} // namespace quillane
