// The recognition kinds of the window tests: the framework's test kind
// "Test" (guide boxes and boxed fields) and "Plain" (guide lines alone),
// registered once before the tests run.
#pragma once

namespace qztest {

void registerWindowTestKinds();

} // namespace qztest
