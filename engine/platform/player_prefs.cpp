/*
 * Keeps integer settings in a map that mirrors one JSON file. The lookups and SetInt first call
 * EnsureLoaded, which fills the map when nothing is loaded or the path has changed. SetInt then
 * changes the map and writes all of it through WriteAtomically. The shared State has no lock, so
 * calls must not overlap between threads.
 */
#include "engine/platform/player_prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::PlayerPrefs {

namespace {
constexpr size_t kMaxFileBytes = 64 * 1024;  // a prefs file is a few dozen bytes

struct State {
    bool loaded = false;
    std::string path;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, int32_t, std::less<>> values;
};

State& S() {
    static State state;
    return state;
}

// Accepts 1 to 64 ASCII letters, digits, '_' or '.'. The same test guards keys from the file and
// keys passed to SetInt, so a stored key can be read back.
bool PlainKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Reads the file; false with `why` when it exists but is not a prefs file.
bool ReadFile(const std::string& path, std::map<std::string, int32_t, std::less<>>& out,
              std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // no file yet: defaults, nothing to report
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (s.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    // The false argument turns off exceptions; bad syntax yields a discarded value, which the next
    // line tests.
    const nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!PlainKey(it.key()) || !v.is_number_integer()) {
            why = "\"" + it.key() + "\" is not a whole number";
            return false;
        }
        const int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
            why = "\"" + it.key() + "\" is out of range";
            return false;
        }
        // Entries are stored as they are checked, so a later bad entry leaves out partly filled
        // and the caller must clear it.
        out[it.key()] = static_cast<int32_t>(n);
    }
    return true;
}

bool WriteAtomically(const std::string& path, const std::string& text);

void EnsureLoaded() {
    State& s = S();
    // A new data folder (--data-dir, a test's folder) has its own file.
    if (s.loaded && s.path == FilePath()) return;
    // Set before reading, so an unreadable file is reported and replaced once rather than on every
    // lookup.
    s.loaded = true;
    s.path = FilePath();
    s.values.clear();
    std::string why;
    if (!ReadFile(s.path, s.values, why)) {
        s.values.clear();
        Log::Warning("prefs: " + s.path + " cannot be read (" + why + "); using the defaults");
        WriteAtomically(s.path, "{}\n");
    }
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target, because rename replaces a file atomically only
    // within one file system.
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("prefs: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = true;
    // write may accept only part of the text, so done advances by what was taken. An interrupted
    // call is retried, and a result of zero counts as failure so the loop cannot spin.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the final name does not point to data still waiting to be
    // written.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after an earlier failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        Log::Error("prefs: cannot write " + path + ": " + std::strerror(errno) +
                   "; the previous file is unchanged");
        ::unlink(tmp.c_str());
    }
    return ok;
}
}  // namespace

std::string FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

int32_t GetInt(std::string_view key, int32_t fallback) {
    EnsureLoaded();
    const auto it = S().values.find(key);
    return it == S().values.end() ? fallback : it->second;
}

bool HasKey(std::string_view key) {
    EnsureLoaded();
    return S().values.find(key) != S().values.end();
}

bool SetInt(std::string_view key, int32_t value) {
    if (!PlainKey(key)) {
        Log::Error("prefs: \"" + std::string(key) + "\" is not a plain key name");
        return false;
    }
    // The file is rewritten whole, so its other keys must be in the map first or they would be
    // lost.
    EnsureLoaded();
    State& s = S();
    s.values[std::string(key)] = value;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : s.values) j[k] = v;
    return WriteAtomically(s.path, j.dump(2) + "\n");
}

// Drops the map as well, including any value whose write failed.
void Reload() { S() = State{}; }

}  // namespace engine::PlayerPrefs
