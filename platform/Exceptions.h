// Failures are exceptions carrying a code page 932 message; the application's
// default handler shows the message in an error box.
#pragma once

#include "platform/platform_export.h"

#include <stdexcept>
#include <string>

namespace sd {

class SD_PLATFORM_EXPORT Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& cp932Message) : std::runtime_error(cp932Message) {}
    // The message in code page 932 bytes.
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
