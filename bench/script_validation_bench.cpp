// The script editor checks its three texts after every change the user
// types. A general script of 10,000 lines, as the text kind's parser sees
// it: the whole check (numbering the boxes and parsing) must stay well below
// the time between two key strokes. So must scripts of one command alone:
// "AddResDir" lines naming a thousand folders under several spellings, and
// "AddActiveBox" lines of one field, a grid of boxes each compared with all
// before it.
#include "dialogs/script_editor/script_validation.h"
#include "document/utf8_text.h"
#include "kinds/text/text_configuration_parser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Fields of a few commands each, some comments, and one unknown command in
// fifty so that the error list has rows to show.
std::wstring longScript(int lines)
{
    std::wstring text;
    for (int i = 0; i < lines; ++i) {
        const int x = (i * 37) % 2000;
        switch (i % 10) {
        case 0:
            text += L"StartField field" + std::to_wstring(i) + L"\n";
            break;
        case 1:
        case 2:
        case 3:
            text += L"AddActiveBox " + std::to_wstring(x) + L" " + std::to_wstring(i % 2900) + L" 50 60\n";
            break;
        case 4:
            text += L"# comment on line " + std::to_wstring(i) + L"\n";
            break;
        case 5:
            text += i % 50 == 5 ? L"Bogus 1 2 3\n" : L"\n";
            break;
        default:
            text += L"AddStroke " + std::to_wstring(x) + L" 10 " + std::to_wstring(x + 5) + L" 20\n";
            break;
        }
    }
    return text;
}

void validateLongScript(benchmark::State& state)
{
    const std::vector<std::wstring> boxes{longScript(static_cast<int>(state.range(0))), L"", L"AddActiveBox 0 0 1 1"};
    std::size_t messages = 0;
    for (auto _ : state) {
        quillane::TextRecognitionConfigurationParser parser;
        const auto result = quillane::validateScriptTexts(parser, boxes);
        messages = result.messages.size();
        benchmark::DoNotOptimize(result.valid);
    }
    state.counters["messages"] = static_cast<double>(messages);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(validateLongScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

namespace {

// A thousand folders, made once and removed at exit.
class ResourceFolders {
public:
    static constexpr int count = 1000;

    ResourceFolders()
    {
        root_ = std::filesystem::temp_directory_path() / ("qz-bench-resdirs-" + std::to_string(::getpid()));
        for (int i = 0; i < count; ++i)
            std::filesystem::create_directories(root_ / ("d" + std::to_string(i)));
    }
    ~ResourceFolders()
    {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    std::wstring folder(int i) const
    {
        return quillane::widenUtf8((root_ / ("d" + std::to_string(i % count))).string());
    }

private:
    std::filesystem::path root_;
};

void validateScript(benchmark::State& state, const std::wstring& script)
{
    const std::vector<std::wstring> texts{script, L"", L""};
    for (auto _ : state) {
        quillane::TextRecognitionConfigurationParser parser;
        const auto result = quillane::validateScriptTexts(parser, texts);
        benchmark::DoNotOptimize(result.valid);
    }
    state.SetComplexityN(state.range(0));
}

void validateResourceDirectoryLines(benchmark::State& state)
{
    static const ResourceFolders folders;
    const wchar_t* const spellings[] = {L"", L"/", L"/.", L"/./"};
    std::wstring script = L"AddStroke 1 1 2 2\n";
    for (int i = 0; i < state.range(0); ++i)
        script += L"AddResDir " + folders.folder(i) + spellings[(i / ResourceFolders::count) % 4] + L"\n";
    validateScript(state, script);
}

void validateActiveBoxLines(benchmark::State& state)
{
    std::wstring script;
    for (int i = 0; i < state.range(0); ++i)
        script += L"AddActiveBox " + std::to_wstring(i % 400 * 10) + L" " + std::to_wstring(i / 400 * 10) + L" 8 8\n";
    validateScript(state, script);
}

} // namespace

BENCHMARK(validateResourceDirectoryLines)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(validateActiveBoxLines)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
