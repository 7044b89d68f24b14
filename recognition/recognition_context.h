// The recognition state that every page holds: the results of the page's last
// recognition run and the road by which a recognizer receives the page's
// script.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace quillane {

class Recognizer;
class RecognitionResult;
class Script;
class ScriptLine;

class RecognitionContext {
public:
    // Receives each new result; the context keeps ownership.
    using ResultCallback = std::function<void(RecognitionResult*)>;

    RecognitionContext();
    ~RecognitionContext();
    RecognitionContext(const RecognitionContext&) = delete;
    RecognitionContext& operator=(const RecognitionContext&) = delete;

    // Records the callback when none is recorded yet. With a recognizer, drops
    // the previous run's results and sends the prologue lines, the
    // segmentation lines and a final "EndField" to it; its exceptions pass
    // through, keeping the results delivered before them.
    void runScript(Recognizer* recognizer, const std::vector<ScriptLine>& prologue, const Script& segmentation,
                   const ResultCallback& callback);

    // Takes ownership of a result (null changes nothing) after passing it to
    // the recorded callback; a throwing callback leaves the result unkept.
    void deliverResult(std::unique_ptr<RecognitionResult> result);

    std::size_t resultCount() const { return results_.size(); }
    RecognitionResult* result(std::size_t index) const { return results_.at(index).get(); }

    // Exchanges only the results; the rest of the state stays with its page.
    void swapResults(RecognitionContext& other) noexcept { results_.swap(other.results_); }

private:
    ResultCallback resultCallback_;
    std::vector<std::unique_ptr<RecognitionResult>> results_;
};

} // namespace quillane
