// Failures of the socket, thread and file classes. Raised and caught by value
// or by reference, never by pointer; a copy copies the message (and, for a
// socket failure, the WinSock error code).
#pragma once

#include <string>
#include <utility>

class Exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    virtual ~Exception() = default;
    virtual const char* what() const { return m_message.c_str(); }
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// A file call failed; the message is the system's text for its error.
class FileException : public Exception {
public:
    explicit FileException(std::string message) : Exception(std::move(message)) {}
};

// A WinSock call failed. Made from the code alone, the message is the code in
// decimal.
class SocketException : public Exception {
public:
    explicit SocketException(int code) : Exception(std::to_string(code)), m_code(code) {}
    SocketException(int code, std::string message) : Exception(std::move(message)), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

// A thread could not be started.
class ThreadException : public Exception {
public:
    ThreadException() : Exception("x") {}
};
