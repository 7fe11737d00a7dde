/*
 * Stores partly pumped oil slicks as one JSON object and reads them back with their values
 * checked. Reading resolves links, loads a size-limited text, parses it and fills the result field
 * by field; the registry size comes before the slicks because it bounds their indexes. The first
 * bad field resets the whole result, so a caller gets a complete record or a default one. Writing
 * builds the same layout and leaves atomic replacement to the engine.
 */
#include "game/framework/oil_progress_file.h"

#include "engine/core/user_file.h"
#include "engine/platform/data_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

using nlohmann::json;

// A registry of a few hundred slicks with a few hundred paint runs each.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr int32_t kMaxUnits = 9000;          // a slick pays at most 90 / 0.01 units
constexpr int64_t kMaxPaintTexels = 1 << 20;  // a mask holds at most 1024 x 1024 texels

// Sets `out` only when the key holds a JSON integer within lo..hi; 3.0 is refused because it
// parses as a float. The range is checked in 64 bits, so 4294967296 is refused instead of being
// narrowed to 0.
bool Int(const json& j, const char* key, int64_t lo, int64_t hi, int32_t& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadSlick(const json& j, int32_t entries, SlickProgress& s) {
    // An index must be below `entries`, so with 0 entries the upper bound is -1 and no slick is
    // accepted.
    if (!j.is_object() || !Int(j, "index", 0, entries - 1, s.index) ||
        !Int(j, "paid", 0, kMaxUnits, s.paid))
        return false;
    const auto p = j.find("percentage");
    if (p == j.end() || !p->is_number()) return false;
    const double percentage = p->get<double>();
    // Written as a negated range so that a NaN fails too, and tested before the value is narrowed
    // to float.
    if (!(percentage >= 0 && percentage <= 100)) return false;
    s.percentage = static_cast<float>(percentage);
    const auto paint = j.find("paint");
    if (paint == j.end() || !paint->is_array()) return false;
    int64_t texels = 0;
    for (const json& run : *paint) {
        if (!run.is_number_integer()) return false;
        const int64_t n = run.get<int64_t>();
        // Comparing with the room left keeps the sum from overflowing: with 1048000 texels
        // counted, 576 still fit, so a run of 577 is refused. A total below the maximum is
        // accepted.
        if (n < 0 || n > kMaxPaintTexels - texels) return false;
        texels += n;
        s.paint.push_back(static_cast<int32_t>(n));
    }
    return true;
}

}  // namespace

std::string OilProgressPathIn(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    return dataDir + "/oil.json";
}

bool ReadOilProgress(const std::string& linkPath, OilProgress& out, std::string& error) {
    out = OilProgress{};
    error.clear();
    if (linkPath.empty()) return false;
    const std::string path = engine::ResolveDataFile(linkPath, error);
    if (path.empty()) return false;
    std::string text;
    switch (engine::ReadUserFile(path, kMaxFileBytes, text, error)) {
        // Having no file is an ordinary case: false with an empty error, which callers can tell
        // from a refused file.
        case engine::UserFileStatus::Missing: error.clear(); return false;
        case engine::UserFileStatus::Refused: return false;
        case engine::UserFileStatus::Ok: break;
    }
    // With exceptions off, broken JSON comes back as a discarded value, which the check below
    // turns into an error.
    const json j = json::parse(text, nullptr, false);
    auto bad = [&](const std::string& what) {
        error = path + ": " + what;
        out = OilProgress{};
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
    if (!Int(j, "level", 0, kMaxInt, out.level)) return bad("field level must be a whole number >= 0");
    if (!Int(j, "entries", 0, kMaxInt, out.entries)) return bad("field entries must be a whole number >= 0");
    if (!Int(j, "onBoard", 0, kMaxInt, out.onBoard)) return bad("field onBoard must be a whole number >= 0");
    const auto slicks = j.find("slicks");
    if (slicks == j.end() || !slicks->is_array()) return bad("field slicks must be a list");
    for (std::size_t i = 0; i < slicks->size(); ++i) {
        SlickProgress s;
        if (!ReadSlick((*slicks)[i], out.entries, s))
            return bad("slicks[" + std::to_string(i) + "] needs index, percentage 0..100, paid and paint");
        out.slicks.push_back(std::move(s));
    }
    return true;
}

bool WriteOilProgress(const std::string& linkPath, const OilProgress& p, std::string& error) {
    const std::string path = engine::ResolveDataFile(linkPath, error);
    if (path.empty()) return false;
    json slicks = json::array();
    for (const SlickProgress& s : p.slicks)
        slicks.push_back({{"index", s.index}, {"percentage", s.percentage}, {"paid", s.paid}, {"paint", s.paint}});
    const json j = {{"level", p.level}, {"entries", p.entries}, {"onBoard", p.onBoard}, {"slicks", slicks}};
    return engine::WriteDataFileAtomically(path, j.dump() + "\n", error);
}

}  // namespace game
