// An engine of the static library over a registry of test types, reached
// through the same entry points the loaded library exports. After each test
// every object must have been released.
#pragma once

#define QZ_ENGINE_BUILD
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace qztest {

class RegistryEngineTest : public ::testing::Test {
protected:
    explicit RegistryEngineTest(qzengine::Registry registry) : registry(std::move(registry)) {}
    void SetUp() override
    {
        std::lock_guard lock(qzengine::engineLock());
        engine = qzengine::addEngine(std::make_unique<qzengine::Engine>(registry, qzengine::Hooks{}));
    }
    void TearDown() override
    {
        EXPECT_EQ(internals().liveObjectCount(), 0u) << "objects the test did not release";
        qzDestroyEngine(engine);
    }
    qzengine::Engine& internals() const { return *qzengine::findEngine(engine); }
    qzEngine newEngine() const
    {
        std::lock_guard lock(qzengine::engineLock());
        return qzengine::addEngine(std::make_unique<qzengine::Engine>(registry, qzengine::Hooks{}));
    }

    qzengine::Registry registry;
    qzEngine engine = nullptr;
};

} // namespace qztest
