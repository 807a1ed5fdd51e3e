// Internal to the platform and its tests: the pure halves of loading and
// saving a file of lines, apart from the file itself, so that tests and
// fuzzing can check them on bytes alone. Not installed.
#pragma once

#include <string>
#include <vector>

namespace sd {

// The lines of the bytes up to their first NUL: CR LF, CR and LF each end one.
std::vector<std::string> SplitLines(const std::string& bytes);
// The lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace sd
