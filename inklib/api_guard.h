// No C++ exception may leave a qz function: bodies that can throw (they
// allocate, or call into code the library does not control) run through here.
#pragma once

#include <utility>

namespace qz {

template <class Result, class Body>
Result guardApi(Result onFailure, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return onFailure;
    }
}

template <class Body>
void guardApi(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

} // namespace qz
