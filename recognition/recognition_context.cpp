#include "recognition/recognition_context.h"

#include "document/script.h"
#include "recognition/recognizer.h"

namespace quillane {

RecognitionContext::RecognitionContext() = default;

RecognitionContext::~RecognitionContext() = default;

void RecognitionContext::runScript(Recognizer* recognizer, const std::vector<ScriptLine>& prologue,
                                   const Script& segmentation, const ResultCallback& callback)
{
    if (!resultCallback_)
        resultCallback_ = callback;
    if (!recognizer)
        return;
    results_.clear();
    for (const ScriptLine& line : prologue)
        recognizer->processLine(line);
    for (const ScriptLine& line : segmentation)
        recognizer->processLine(line);
    recognizer->processLine(ScriptLine::fromText(L"EndField"));
}

void RecognitionContext::deliverResult(std::unique_ptr<RecognitionResult> result)
{
    if (!result)
        return;
    if (resultCallback_)
        resultCallback_(result.get());
    results_.push_back(std::move(result));
}

} // namespace quillane
