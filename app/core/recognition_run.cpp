/*
 * Joins the scripts that apply to a page and runs a kind's recognizer over the page.
 * applyGeneralConfiguration stores the joined script as the page's segmentation, so it has to come
 * before runRecognition for the configuration to take part in the run.
 */
#include "app/core/recognition_run.h"

#include "document/document.h"
#include "document/script.h"
#include "recognition/quillane_extension.h"
#include "recognition/recognizer.h"

#include <exception>
#include <memory>
#include <vector>

namespace quillane {

Script combinedConfiguration(const std::wstring& generalText, const Script& session, const Script& page)
{
    Script combined = Script::parse(generalText);
    combined.append(session);
    combined.append(page);
    return combined;
}

void applyGeneralConfiguration(Page& page, const std::wstring& generalText, const Script& session)
{
    page.assignSegmentation(combinedConfiguration(generalText, session, page.script));
}

std::optional<std::string> runRecognition(const QuillaneExtension* kind, Page& page,
                                          const std::wstring& baseDirectory,
                                          const RecognitionContext::ResultCallback& callback)
{
    // An empty return means only that no error was caught: a missing kind or recognizer gives the
    // same answer as a finished run.
    if (!kind)
        return std::nullopt;
    try {
        const std::unique_ptr<Recognizer> recognizer = kind->createRecognizer(recognitionOf(page));
        if (!recognizer)
            return std::nullopt;
        recognizer->setBaseDirectory(baseDirectory);
        const std::vector<ScriptLine> prologue = kind->defaultScriptPrologue();
        // The overload that takes a recognizer, not a recursive call; the unique_ptr keeps
        // ownership and frees it after an exception too.
        runRecognition(page, recognizer.get(), prologue, callback);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace quillane
