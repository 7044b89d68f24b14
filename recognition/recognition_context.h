// The recognition state that every page holds: the page's engine, the engine
// library and resource directories its work needs, and the results of the
// page's last recognition run. A run goes through it: the recognizer receives
// the page's script from it, asks it for the engine, checks every engine call
// through it and hands it each finished result.
#pragma once

#include "document/document.h"
#include "recognition/engine_errors.h"
#include "recognition/engine_library.h"
#include "recognition/engine_object_ref.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillane {

class Recognizer;
class RecognitionResult;
class Script;
class ScriptLine;
struct Point;

class RecognitionContext : public PageState {
public:
    // Receives each new result; the context keeps ownership.
    using ResultCallback = std::function<void(RecognitionResult*)>;

    // No engine yet; the current directory is the only resource directory.
    RecognitionContext();
    // Drops the results, then the context's share of its engine.
    ~RecognitionContext() override;
    RecognitionContext(const RecognitionContext&) = delete;
    RecognitionContext& operator=(const RecognitionContext&) = delete;

    // The page's engine, created on first need from the engine library path.
    // Throws QuillaneException when the library cannot be loaded or the
    // engine refuses to be created; the next call tries again.
    const EngineHandle& engine();
    // Drops the context's share of its engine and creates a new one, checked
    // as engine() does. The old engine is destroyed once the results and
    // holders that still use it are gone, so recognizers release what they
    // hold of it when they handle "createengine".
    const EngineHandle& recreateEngine();

    // The check after an engine call: when ok is false, throws
    // QuillaneException with the name of the engine's last error.
    void check(bool ok) const
    {
        if (!ok)
            throwEngineError(engine_.get());
    }
    // Releases a held object, checked; it is forgotten before the check, so
    // a refused release is never repeated. An empty holder changes nothing.
    void releaseChecked(EngineObjectRef& object) const;

    // Empty: the library of the setting "DravelinEngine".
    const std::wstring& engineLibraryPath() const { return engineLibraryPath_; }
    // A "LoadDravelinEngine" line. Scripts come from files, so its argument
    // is taken only when it names the configured library; any other path
    // throws "<line>: engine library not allowed!" and changes nothing.
    void setEngineLibraryPath(const ScriptLine& line);

    // In search order; never cleared.
    const std::vector<std::wstring>& resourceDirectories() const { return resourceDirectories_; }
    // Appends the directory with environment variables and "~" expanded and
    // no trailing separator, unless the same text is in the list already.
    void addResourceDirectory(const std::wstring& directory);
    // A resource file looked for in the resource directories as
    // loadEngineResource looks; during a run, one read is kept for the rest
    // of the run.
    EngineObjectRef loadResource(const EngineHandle& engine, const std::wstring& fileName);

    // Records the callback when none is recorded yet. With a recognizer, drops
    // the previous run's results and sends the prologue lines, the
    // segmentation lines and a final "EndField" to it; its exceptions pass
    // through, keeping the results delivered before them.
    void runScript(Recognizer* recognizer, const std::vector<ScriptLine>& prologue, const Script& segmentation,
                   const ResultCallback& callback);

    // Takes ownership of a result (null changes nothing) and passes it to the
    // recorded callback, during which it is the last of the results. When
    // the callback throws, the result is removed and destroyed, and a
    // callback that adds it to a list of its own must leave none of it there.
    void deliverResult(std::unique_ptr<RecognitionResult> result);

    std::size_t resultCount() const { return results_.size(); }
    RecognitionResult* result(std::size_t index) const { return results_.at(index).get(); }
    // The first result, in delivery order, that contains the point, or null.
    RecognitionResult* resultAt(const Point& point) const;
    // The name of the result at the index; empty outside the results.
    std::wstring resultName(long long index) const;

    // Exchanges only the results; the rest of the state stays with its page.
    void swapResults(RecognitionContext& other) noexcept { results_.swap(other.results_); }
    // A page's results go with its content.
    void swapContent(PageState& other) noexcept override
    {
        swapResults(static_cast<RecognitionContext&>(other));
    }
    std::unique_ptr<PageState> makeEmpty() const override { return std::make_unique<RecognitionContext>(); }

private:
    ResultCallback resultCallback_;
    std::wstring engineLibraryPath_;
    EngineHandle engine_;
    std::vector<std::wstring> resourceDirectories_;
    ResourceFiles* runFiles_ = nullptr;  // the resource files of the run going on
    std::vector<std::unique_ptr<RecognitionResult>> results_;
};

} // namespace quillane

namespace quillane {

// The recognition state of a page, made on first need.
RecognitionContext& recognitionOf(const Page& page);
// Runs the page's segmentation script through the recognizer.
void runRecognition(Page& page, Recognizer* recognizer, const std::vector<ScriptLine>& prologue,
                    const RecognitionContext::ResultCallback& owner);

} // namespace quillane
