#include "Exceptions.h"

#include "codepage/SystemText.h"

namespace sd {

// Paths are bytes as the file system names them: in code page 932 they are
// taken as UTF-8 and converted; messages are in the system's code page.
EFOpenError::EFOpenError(const std::string& path)
    : Exception(SystemText(u8"ファイル ") + Utf8ToSystem(path) + SystemText(u8" は開けません")) {}

EFCreateError::EFCreateError(const std::string& path)
    : Exception(SystemText(u8"ファイル ") + Utf8ToSystem(path) + SystemText(u8" を作成できません")) {}

EOutOfResources::EOutOfResources() : Exception(SystemText(u8"文字列の大きさが メモ の制限を越えました")) {}

} // namespace sd
