#include "Exceptions.h"

#include "codepage/Cp932Codec.h"

namespace sd {

// Paths come from the file system as UTF-8; messages are code page 932.
EFOpenError::EFOpenError(const std::string& path)
    : Exception(Cp932(u8"ファイル ") + Utf8ToCp932(path) + Cp932(u8" は開けません")) {}

EFCreateError::EFCreateError(const std::string& path)
    : Exception(Cp932(u8"ファイル ") + Utf8ToCp932(path) + Cp932(u8" を作成できません")) {}

EOutOfResources::EOutOfResources() : Exception(Cp932(u8"文字列の大きさが メモ の制限を越えました")) {}

} // namespace sd
