// A format plug-in for the loader's tests, built once per PLUGIN_LETTER.
#include "inkformats/document_reader.h"
#include "scripted_reader.h"

// Two steps are needed because `##` pastes its argument unexpanded: the outer macro turns
// PLUGIN_DESCRIPTION into its string first, and the inner one then puts the L before it.
#define QZ_TEST_WIDEN2(x) L##x
#define QZ_TEST_WIDEN(x) QZ_TEST_WIDEN2(x)

namespace {

// Each shared object built from this source has a counter pointer of its own, null until a test
// sets it; the int it points to must outlive the plug-in object.
int* destroyedCount = nullptr;

class TestPlugin final : public qz::IDRIPlugin {
public:
    ~TestPlugin() override
    {
        if (destroyedCount)
            ++*destroyedCount;
    }
    const wchar_t* getExtension() override { return L"qzt"; }
    const wchar_t* getDescription() override { return QZ_TEST_WIDEN(PLUGIN_DESCRIPTION); }
    bool read(qz::DocumentHandler& handler, const std::wstring&, std::istream& input) override
    {
        return qztest::readScripted(handler, input, PLUGIN_LETTER);
    }
    qz::ModuleHandle getModule() override { return module_; }
    void setModule(qz::ModuleHandle module) override { module_ = module; }

private:
    qz::ModuleHandle module_ = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) qz::IDRIPlugin* createPlugin() { return new TestPlugin(); }

// Lets a test see the plug-in object being deleted.
extern "C" __attribute__((visibility("default"))) void qzTestPluginWatch(int* destroyed) { destroyedCount = destroyed; }
