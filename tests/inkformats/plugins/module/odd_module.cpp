// Shared objects beside the executable that are no usable plug-in; the loader
// must skip each of them.
#include <stdexcept>

#include "inkformats/document_reader.h"

#if defined(ODD_NO_FACTORY)
extern "C" __attribute__((visibility("default"))) int qzTestSomethingElse() { return 1; }
#elif defined(ODD_NULL_FACTORY)
extern "C" __attribute__((visibility("default"))) qz::IDRIPlugin* createPlugin() { return nullptr; }
#elif defined(ODD_THROWING_FACTORY)
extern "C" __attribute__((visibility("default"))) qz::IDRIPlugin* createPlugin()
{
    throw std::runtime_error("no plug-in today");
}
#endif
