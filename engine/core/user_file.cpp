/*
 * Reads files through POSIX descriptors in two ways: whole into a string, or line by line through
 * a buffer. Both open through OpenRegular, which hands back a descriptor the caller must close. In
 * the line reader, Open comes first; Next takes lines from buffer_ starting at at_ and calls Fill
 * for more bytes when no newline is found. Next returns false both at the end and on failure, and
 * only a non-empty error tells them apart.
 */
#include "engine/core/user_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::size_t kExcerptBytes = 200;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Opens without blocking, so a FIFO with no writer cannot stall us, and checks the type on
// the open descriptor, so the file cannot be swapped between the check and the read.
int OpenRegular(const std::string& path, std::string& error, bool& missing, struct stat& st) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing; a permission error, say, becomes Refused in ReadUserFile.
        missing = errno == ENOENT;
        error = path + ": cannot open file: " + std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return -1;
    }
    return fd;
}

}  // namespace

UserFileStatus ReadUserFile(const std::string& path, std::size_t maxBytes, std::string& out,
                            std::string& error) {
    out.clear();
    bool missing = false;
    struct stat st {};
    const int fd = OpenRegular(path, error, missing, st);
    if (fd < 0) return missing ? UserFileStatus::Missing : UserFileStatus::Refused;
    const std::string tooLarge = path + ": file is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        error = tooLarge;
        return UserFileStatus::Refused;
    }
    // One byte past the limit is read, so a file that grows while we read is refused too.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (out.size() > maxBytes) break;
            // With a limit of 100, a file of 40 bytes gets a buffer of 41, filled to 40 and ended
            // by a read of 0; if the file keeps growing, the buffer goes 41, 82, 101, and a full
            // 101 is refused.
            out.resize(std::min(out.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot read file: " + std::strerror(errno);
            ::close(fd);
            out.clear();
            return UserFileStatus::Refused;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        out.clear();
        error = tooLarge;
        return UserFileStatus::Refused;
    }
    out.resize(have);
    return UserFileStatus::Ok;
}

std::string LineExcerpt(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size() && i < kExcerptBytes; ++i) {
        // Unsigned, so bytes from 0x80 up pass through as they are, keeping UTF-8 text readable; a
        // tab becomes \x09.
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    if (line.size() > kExcerptBytes) out += "...";
    return out;
}

UserFileLines::~UserFileLines() {
    if (fd_ >= 0) ::close(fd_);
}

bool UserFileLines::Open(const std::string& path, std::size_t maxLineBytes, std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    maxLine_ = maxLineBytes;
    bool missing = false;
    struct stat st {};
    // On failure fd_ becomes -1, which makes Next return false at once.
    fd_ = OpenRegular(path, error, missing, st);
    buffer_.clear();
    at_ = 0;
    eof_ = false;
    lineNo_ = 0;
    return fd_ >= 0;
}

bool UserFileLines::Fill(std::string& error) {
    // Consumed bytes go first. Next has already refused an unfinished line above maxLine_, so the
    // buffer holds at most maxLine_ plus one chunk.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t have = buffer_.size();
    buffer_.resize(have + kChunkBytes);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + have, kChunkBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            buffer_.resize(have);
            error = path_ + ": cannot read file: " + std::strerror(errno);
            return false;
        }
        buffer_.resize(have + static_cast<std::size_t>(n));
        if (n == 0) eof_ = true;
        return true;
    }
}

bool UserFileLines::Next(std::string& line, std::string& error) {
    error.clear();
    if (fd_ < 0) return false;
    for (;;) {
        const std::size_t nl = buffer_.find('\n', at_);
        const std::size_t end = nl == std::string::npos ? buffer_.size() : nl;
        // Checked before the newline test, so an unfinished line is refused as soon as its
        // buffered part exceeds the limit. at_ stays put, so calling again gives the same error.
        if (end - at_ > maxLine_) {
            error = path_ + ":" + std::to_string(lineNo_ + 1) + ": line is longer than " +
                    std::to_string(maxLine_) + " bytes: \"" +
                    LineExcerpt(std::string_view(buffer_).substr(at_, kExcerptBytes + 1)) + "\"";
            return false;
        }
        // The last line may lack a newline: "a\nb" gives two lines, while "a\n" gives one, with no
        // empty line after it.
        if (nl != std::string::npos || (eof_ && at_ < buffer_.size())) {
            line.assign(buffer_, at_, end - at_);
            at_ = nl == std::string::npos ? buffer_.size() : nl + 1;
            ++lineNo_;
            return true;
        }
        if (eof_) return false;
        if (!Fill(error)) return false;
    }
}

bool UserFileLines::Rewind(std::string& error) {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        error = path_ + ": cannot read the file again: " + std::strerror(errno);
        return false;
    }
    // The buffered bytes belong to the old position, and eof_ left set would end the next pass
    // without reading.
    buffer_.clear();
    at_ = 0;
    eof_ = false;
    lineNo_ = 0;
    return true;
}

}  // namespace engine
