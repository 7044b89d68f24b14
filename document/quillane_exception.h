// The application's one exception type: a failure that must reach the user,
// carrying the (UTF-8) text that the catcher shows.
#pragma once

#include <exception>
#include <string>

namespace quillane {

class QuillaneException : public std::exception {
public:
    explicit QuillaneException(std::string message) : message_(std::move(message)) {}
    // Wide text (a path, a script line) is kept as UTF-8.
    explicit QuillaneException(const std::wstring& message);
    const char* what() const noexcept override;

private:
    std::string message_;
};

} // namespace quillane
