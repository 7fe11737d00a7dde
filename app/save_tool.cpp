/*
 * Prints a save record as one line of JSON, or rewrites chosen fields of it from key=value
 * arguments. RunSaveTool picks the command by its first word and hands over to Show or Set, which
 * return the exit code. Set takes the folder's lock, reads the record, lets Assign change a copy
 * in memory and writes the file once at the end, so a bad argument never leaves a half-changed
 * save. Integer keys come from the SaveDataIntFields table, which both Assign and SaveDataToJson
 * walk, so parsing and printing agree on names.
 */
#include "app/save_tool.h"

#include "engine/platform/data_dir_lock.h"
#include "game/framework/save_data.h"
#include "game/framework/save_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

namespace app {
namespace {

using game::SaveData;

constexpr const char* kUsage =
    "usage: canalsweep save show FILE\n"
    "       canalsweep save set FILE key=value...\n"
    "  keys: privacyPolicyAccepted=true|false, levelStarts, level, coins, capacityMagnet,\n"
    "        capacityCollect, capacityOil, capacitySaw, rangeMagnet, rangeCollect, rangeOil,\n"
    "        rangeSaw (32-bit integers), trashes=1,0,1 (a new list; empty after '='),\n"
    "        lastProgress (a finite float)\n";

// JSON has no literal for NaN or the infinities, so those come back as quoted strings; finite
// values are bare numbers. to_chars without a precision gives the shortest text that reads back as
// the same float, so 0.1f prints as 0.1.
std::string FloatText(float v) {
    if (std::isnan(v)) return "\"NaN\"";
    if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : "0";
}

// The whole text as a number: errc() when it is one, result_out_of_range when it is too large.
template <typename T>
std::errc ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without
    // this check of the end pointer. Empty text already fails inside from_chars.
    if (ec == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
    return ec;
}

bool ParseBool(std::string_view text, bool& out) {
    // The comma operator sets out and then yields true; on a word that matches neither line, out
    // keeps its old value.
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

bool ParseTrashes(std::string_view text, game::BoolList& out, std::string& error) {
    // Entries gather in a local list, so a bad entry leaves out as it was. Empty text skips the
    // loop and gives an empty list.
    game::BoolList list;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        bool flag = false;
        if (!ParseBool(item, flag)) {
            error = "trashes: '" + std::string(item) + "' is not 1, 0, true or false";
            return false;
        }
        list.Add(flag);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Without this check "1,0," would end the loop quietly as two entries. A gap in the
        // middle, as in "1,,0", fails earlier, because ParseBool refuses an empty item.
        if (text.empty()) {
            error = "trashes: empty entry after the last comma";
            return false;
        }
    }
    out = std::move(list);
    return true;
}

// Applies one key=value to the record; false with a message naming the key.
bool Assign(std::string_view assignment, SaveData& data, std::string& error) {
    // The split is at the first '=', so any later one belongs to the value.
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        error = "'" + std::string(assignment) + "' is not key=value";
        return false;
    }
    const std::string_view key = assignment.substr(0, eq);
    const std::string_view value = assignment.substr(eq + 1);
    const std::string quoted = "'" + std::string(value) + "'";
    if (key == "privacyPolicyAccepted") {
        // Stricter than ParseBool: 1 and 0 are refused here, though trashes accepts them.
        if (value != "true" && value != "false") {
            error = std::string(key) + ": " + quoted + " is not true or false";
            return false;
        }
        data.privacyPolicyAccepted = value == "true";
        return true;
    }
    for (const auto& k : game::SaveDataIntFields()) {
        if (key != k.name) continue;
        // Parsed in 64 bits so that a number too big for the field is told apart from text that is
        // no number: 3000000000 parses and then fails the range test below, while "12x" is
        // reported as not an integer.
        std::int64_t wide = 0;
        const std::errc ec = ParseNumber(value, wide);
        // A value too large even for 64 bits passes this test on purpose and gets the range
        // message instead.
        if (ec != std::errc() && ec != std::errc::result_out_of_range) {
            error = std::string(key) + ": " + quoted + " is not an integer";
            return false;
        }
        if (ec == std::errc::result_out_of_range ||
            wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            error = std::string(key) + ": " + quoted + " is outside -2147483648..2147483647";
            return false;
        }
        data.*k.field = static_cast<std::int32_t>(wide);
        return true;
    }
    if (key == "trashes") return ParseTrashes(value, data.trashes, error);
    if (key == "lastProgress") {
        float f = 0;
        // from_chars also reads "inf" and "nan" as floats, hence the isfinite test; 1e50 is
        // already refused as out of range.
        if (ParseNumber(value, f) != std::errc() || !std::isfinite(f)) {
            error = std::string(key) + ": " + quoted + " is not a finite 32-bit float";
            return false;
        }
        data.lastProgress = f;
        return true;
    }
    error = "unknown key '" + std::string(key) + "'";
    return false;
}

// The data folder a save file sits in: the one whose lock the game takes.
std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name such as "save.dat" has no parent path, and its folder is the current one.
    return folder.empty() ? "." : folder;
}

int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    game::SaveReadResult read = game::ReadSaveFile(path);
    if (read.status == game::SaveReadStatus::Missing) {
        err << "save show: " << path << ": no such file\n";
        return 2;
    }
    if (read.status != game::SaveReadStatus::Loaded) {
        err << "save show: cannot read " << read.error << "\n";
        return 2;
    }
    out << SaveDataToJson(read.data) << "\n";
    return 0;
}

int Set(const std::string& path, const std::vector<std::string_view>& assignments,
        std::ostream& err) {
    if (assignments.empty()) {
        err << "save set: no key=value given\n" << kUsage;
        return 2;
    }
    // A game playing from the same folder writes its own record over this one (at the latest
    // when it quits), so the change is made only while the folder is free, and the game
    // cannot start in the middle of it.
    engine::DataDirLock lock;
    std::string lockError;
    // The lock comes before the read and stays in scope until Set returns, so reading, changing
    // and writing all happen under it.
    if (!lock.Acquire(FolderOf(path), lockError)) {
        err << "save set: " << lockError << "; file left unchanged\n";
        return 2;
    }
    game::SaveReadResult read = game::ReadSaveFile(path);
    // A file that does not exist is no error here, unlike in Show: the assignments go onto the
    // record that came back with the Missing status, and the result is written to path.
    if (read.status == game::SaveReadStatus::Unreadable) {
        err << "save set: cannot read " << read.error << "; file left unchanged\n";
        return 2;
    }
    SaveData data = std::move(read.data);
    // Assignments apply in order, so of "coins=5 coins=7" the last one wins. The first bad one
    // returns before anything is written.
    for (auto assignment : assignments) {
        std::string error;
        if (!Assign(assignment, data, error)) {
            err << "save set: " << error << "; file left unchanged\n";
            return 2;
        }
    }
    if (!game::WriteSaveFile(path, data)) {
        err << "save set: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::string SaveDataToJson(const SaveData& data) {
    std::string json = "{\"privacyPolicyAccepted\":";
    json += data.privacyPolicyAccepted ? "true" : "false";
    for (const auto& k : game::SaveDataIntFields()) {
        json += ",\"" + std::string(k.name) + "\":" + std::to_string(data.*k.field);
    }
    json += ",\"trashes\":[";
    for (int i = 0; i < data.trashes.Count(); ++i) {
        // The comma goes before each entry but the first, so an empty list prints as [].
        if (i > 0) json += ',';
        json += data.trashes[i] ? "true" : "false";
    }
    json += "],\"lastProgress\":" + FloatText(data.lastProgress) + "}";
    return json;
}

int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 3 || argv == nullptr) {
        err << "save: missing arguments\n" << kUsage;
        return 2;
    }
    const std::string_view command = argv[1];
    const std::string path = argv[2];
    if (command == "show") {
        if (argc != 3) {
            err << "save show: takes only FILE\n" << kUsage;
            return 2;
        }
        return Show(path, out, err);
    }
    if (command == "set") {
        // With no assignments argv + 3 equals argv + argc, and Set reports the empty list. The
        // views point into argv, which must stay alive during the call.
        std::vector<std::string_view> assignments(argv + 3, argv + argc);
        return Set(path, assignments, err);
    }
    err << "save: unknown command '" << command << "'\n" << kUsage;
    return 2;
}

int RunSaveTool(int argc, char** argv) { return RunSaveTool(argc, argv, std::cout, std::cerr); }

}  // namespace app
