#pragma once
// The root of every failure the system reports. Each failure is a class of its own carrying one message.
#include <exception>
#include <string>
#include <utility>

namespace sp {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// Declares a class deriving from Exception whose message is always the same.
#define SP_FIXED_MESSAGE_EXCEPTION(Name, Text)          \
    class Name : public ::sp::Exception {               \
    public:                                             \
        static constexpr const char* kMessage = Text;   \
        Name() : ::sp::Exception(kMessage) {}           \
    }

// Declares a class deriving from Exception that takes its message from the raiser.
#define SP_MESSAGE_EXCEPTION(Name)                                          \
    class Name : public ::sp::Exception {                                   \
    public:                                                                 \
        explicit Name(std::string message) : ::sp::Exception(std::move(message)) {} \
    }

}  // namespace sp
