#include "engine/platform/player_prefs.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/user_file.h"
#include "engine/platform/data_file.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <limits>
#include <map>
#include <sys/stat.h>

namespace engine::PlayerPrefs {

namespace {
constexpr size_t kMaxFileBytes = 64 * 1024;  // a prefs file is a few dozen bytes

struct State {
    bool loaded = false;
    std::string folder;
    std::string path;  ///< where the file is written; empty: not written this run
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

// Reads the values of a prefs file's text; false with `why` when it is not one.
bool ParseValues(const std::string& text, std::map<std::string, int32_t, std::less<>>& out,
                 std::string& why) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!PlainKey(it.key()) || !v.is_number_integer()) {
            why = "\"" + LineExcerpt(it.key()) + "\" is not a whole number";
            return false;
        }
        const int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
            why = "\"" + it.key() + "\" is out of range";
            return false;
        }
        out[it.key()] = static_cast<int32_t>(n);
    }
    return true;
}

bool WriteAtomically(const std::string& path, const std::string& text);

// A broken regular file is kept beside the new one, as the save file's is; anything that
// is not a regular file (a FIFO, a folder, a link to either) is left alone and not written.
void LoadFile(State& s) {
    std::string why;
    s.path = ResolveDataFile(FilePath(), why);
    if (s.path.empty()) {
        Log::Warning("prefs: " + why + "; using the defaults, changes are not saved");
        return;
    }
    std::string text;
    const UserFileStatus read = ReadUserFile(s.path, kMaxFileBytes, text, why);
    if (read == UserFileStatus::Missing) return;
    if (read == UserFileStatus::Ok && ParseValues(text, s.values, why)) return;
    s.values.clear();
    struct stat st {};
    if (::lstat(s.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Warning("prefs: " + why + "; using the defaults, changes are not saved");
        s.path.clear();
        return;
    }
    std::string moveError;
    const std::string kept = MoveDataFileAside(s.path, std::time(nullptr), moveError);
    Log::Warning("prefs: " + s.path + " cannot be read (" + why + "); " +
                 (kept.empty() ? "it could not be kept (" + moveError + ")"
                               : "kept it as " + kept) +
                 "; using the defaults");
    WriteAtomically(s.path, "{}\n");
}

void EnsureLoaded() {
    State& s = S();
    // A new data folder (--data-dir, a test's folder) has its own file.
    if (s.loaded && s.folder == Application::persistentDataPath()) return;
    s.loaded = true;
    s.folder = Application::persistentDataPath();
    s.values.clear();
    LoadFile(s);
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string error;
    if (WriteDataFileAtomically(path, text, error)) return true;
    Log::Error("prefs: " + error);
    return false;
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
    EnsureLoaded();
    State& s = S();
    s.values[std::string(key)] = value;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : s.values) j[k] = v;
    if (s.path.empty()) return false;
    return WriteAtomically(s.path, j.dump(2) + "\n");
}

// Drops the map as well, including any value whose write failed.
void Reload() { S() = State{}; }

}  // namespace engine::PlayerPrefs
