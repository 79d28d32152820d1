// A scratch folder for one test: made on construction, removed with all it holds on destruction.
//
// Guarantees: the name carries the given prefix, this process's id and the running test's name,
// so tests run side by side (in one process or in several) never share a folder. Assumes: it is
// created while a GoogleTest test is running (a fixture member, say).
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix)
        : _path(std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
