// The formats a higher layer adds to the reader and writer registries (the
// engine's Trakson ink): added at start-up, then copied into every registry
// made, on any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillane {

template <class Format>
class AddedFormats {
public:
    using Make = std::function<std::unique_ptr<Format>()>;

    void add(Make make)
    {
        const std::lock_guard lock(lock_);
        makes_.push_back(std::move(make));
    }
    template <class Registry>
    void addTo(Registry& registry) const
    {
        const std::lock_guard lock(lock_);
        for (const Make& make : makes_)
            registry.add(make());
    }

private:
    mutable std::mutex lock_;
    std::vector<Make> makes_;
};

} // namespace quillane
