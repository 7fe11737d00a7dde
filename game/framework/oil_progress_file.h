#pragma once
// What the save record has no field for: how far each oil slick of the level in play was
// pumped, and the oil on board. Kept in "oil.json" beside the save file, written through a
// temporary file and a rename, and ignored once the saved level or its registry changes.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// One slick that was partly pumped.
struct SlickProgress {
    int32_t index = 0;           ///< Its entry in LevelSettings.trashes.
    float percentage = 0;        ///< OilTrash.percentage: the painted share already paid for.
    int32_t paid = 0;            ///< Units paid out, 0..9000.
    std::vector<int32_t> paint;  ///< PaintableSurface::PaintRuns of its surface.
};

/// The pumping state of the level in play.
struct OilProgress {
    int32_t level = -1;    ///< SaveData.level it belongs to.
    int32_t entries = 0;   ///< Entries in the level's registry when it was written.
    int32_t onBoard = 0;   ///< ShipManager.currentOil.
    std::vector<SlickProgress> slicks;
};

/// "<dataDir>/oil.json"; empty without a data folder.
std::string OilProgressPathIn(const std::string& dataDir);
/// Reads the file: true with `out` filled; false when there is none (error empty) or when it
/// cannot be used (error names the file and the field). A link is followed as the save's is.
bool ReadOilProgress(const std::string& path, OilProgress& out, std::string& error);
/// Writes `progress` atomically; false with `error`.
bool WriteOilProgress(const std::string& path, const OilProgress& progress, std::string& error);

}  // namespace game
