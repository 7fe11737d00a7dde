#pragma once
// Reading files a user can point the game at (preferences, recordings, content, the save):
// opened without blocking, only regular files, the size checked before anything is allocated,
// and errors that name the file and the reason without echoing more than the start of a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// How ReadUserFile went.
enum class UserFileStatus {
    Ok,       ///< the whole file is in `out`
    Missing,  ///< nothing at the path
    Refused,  ///< not a regular file, too large, or unreadable; `error` says which
};

/// Reads the regular file at `path` whole if it holds at most `maxBytes`. A FIFO, device or
/// folder is refused without being read from; `error` is "<path>: <why>".
UserFileStatus ReadUserFile(const std::string& path, std::size_t maxBytes, std::string& out,
                            std::string& error);

/// At most the first 200 bytes of `line` for an error message, control bytes as \xNN and
/// "..." when it was cut.
std::string LineExcerpt(std::string_view line);

/// Reads a user's text file a line at a time in constant memory; lines longer than the limit
/// are refused rather than read whole. Rewind starts again from the first line.
class UserFileLines {
public:
    UserFileLines() = default;
    UserFileLines(const UserFileLines&) = delete;
    UserFileLines& operator=(const UserFileLines&) = delete;
    ~UserFileLines();

    /// Opens a regular file; false with "<path>: <why>" in `error`.
    bool Open(const std::string& path, std::size_t maxLineBytes, std::string& error);
    /// The next line without its newline; false at the end or on an error (then `error` is set
    /// and names the file and line).
    bool Next(std::string& line, std::string& error);
    /// Back to the first line; false (with `error`) when the file cannot be rewound.
    bool Rewind(std::string& error);
    /// Number of the line Next gave last, from 1.
    int64_t lineNumber() const { return lineNo_; }

private:
    bool Fill(std::string& error);

    int fd_ = -1;
    std::string path_;
    std::size_t maxLine_ = 0;
    std::string buffer_;
    std::size_t at_ = 0;
    bool eof_ = false;
    int64_t lineNo_ = 0;
};

}  // namespace engine
