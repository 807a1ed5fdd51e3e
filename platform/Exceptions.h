// Failures are exceptions carrying a message in the system's code page; the
// application's default handler shows the message in an error box.
#pragma once

#include "platform/platform_export.h"

#include <stdexcept>
#include <string>

namespace sd {

class SD_PLATFORM_EXPORT Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The message in bytes of the system's code page.
    std::string Message() const { return what(); }
};

// "ファイル %s は開けません"; path is the file's full path (UTF-8).
class SD_PLATFORM_EXPORT EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path);
};

// "ファイル %s を作成できません"; path is the file's full path (UTF-8).
class SD_PLATFORM_EXPORT EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path);
};

// "文字列の大きさが メモ の制限を越えました"
class SD_PLATFORM_EXPORT EOutOfResources : public Exception {
public:
    EOutOfResources();
};

} // namespace sd
