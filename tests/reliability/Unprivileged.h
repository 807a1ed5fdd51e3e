// Running a test as an unprivileged user. Permission checks do not hold for
// root, and CI runs as root: there the test runs itself again in a child
// process as "nobody" through setpriv, and the parent reports the child's
// result.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sd {

enum class TPrivilege { RunHere, RanInChild, NoSetpriv, NoAccess };

inline constexpr const char* SetprivPath = "/usr/bin/setpriv";

// RunHere: the caller is unprivileged and runs the test body itself.
// RanInChild: the body ran as "nobody" in a child process, whose outcome
// has been reported here. NoSetpriv, NoAccess: the caller should skip.
inline TPrivilege RunUnprivileged() {
    if (::geteuid() != 0)
        return TPrivilege::RunHere;
    if (::access(SetprivPath, X_OK) != 0)
        return TPrivilege::NoSetpriv;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(SetprivPath) +
                                " --reuid=nobody --regid=nogroup --clear-groups '" + self +
                                "' --gtest_filter='" + filter + "' 2>&1";
    std::string output;
    int status = -1;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t got = std::fread(buffer.data(), 1, buffer.size(), child))
            output.append(buffer.data(), got);
        status = ::pclose(child);
    }
    // A test folder that "nobody" may not enter cannot run the test at all.
    if (output.find("[==========]") == std::string::npos &&
        output.find("Permission denied") != std::string::npos)
        return TPrivilege::NoAccess;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody:\n" << output;
    // A child that skipped or ran nothing has proved nothing.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << "as nobody:\n" << output;
    return TPrivilege::RanInChild;
}

#define SD_RUN_UNPRIVILEGED()                                                                                \
    do {                                                                                                     \
        const TPrivilege privilege = RunUnprivileged();                                                      \
        if (privilege == TPrivilege::NoSetpriv)                                                              \
            GTEST_SKIP() << "runs as root and " << SetprivPath                                              \
                         << " is missing: cannot test a file that root may read or write";                   \
        if (privilege == TPrivilege::NoAccess)                                                               \
            GTEST_SKIP() << "runs as root, and the user nobody may not run this test program "               \
                         << "(a folder on its path is closed to others)";                                    \
        if (privilege == TPrivilege::RanInChild)                                                             \
            return;                                                                                          \
    } while (false)

} // namespace sd
