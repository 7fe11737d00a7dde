#pragma once
// Reference files under tests/data/. A missing one throws, which fails the test that asked
// for it with the path in the message and leaves the rest of the run alone.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

/// Full path of `relative` under the test data folder; throws when there is no such file.
inline std::string TestDataPath(const std::string& relative) {
    const std::string path = std::string(CS_TESTDATA_DIR) + "/" + relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("missing test data file " + path);
    }
    return path;
}

inline std::vector<std::uint8_t> ReadTestData(const std::string& relative) {
    std::ifstream in(TestDataPath(relative), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadTestText(const std::string& relative) {
    std::ifstream in(TestDataPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
