#pragma once
// `--level-log FILE.csv`: one line per level played, for balancing. It watches the world after
// each frame, like a player reading the screen: play time, coins in and out, upgrades bought,
// ship changes and loads sold. The balance script plots these lines.

#include "engine/core/handle.h"
#include "game/boat/ship_manager.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace app {

/// The figures of one level, from its first moment of play to the next level's.
struct LevelFigures {
    int32_t level = 0;     ///< One-based level number.
    int32_t templ = 0;     ///< Template number spawned.
    int32_t loop = 0;      ///< Completed passes over the templates.
    int64_t frames = 0;    ///< Frames while the level was in play.
    double seconds = 0;    ///< Game seconds while the level was in play.
    int64_t earned = 0;    ///< Coins gained.
    int64_t spent = 0;     ///< Coins paid.
    int32_t upgrades = 0;  ///< Range or capacity steps bought.
    int32_t changes = 0;   ///< Ship type changes.
    int32_t sales = 0;     ///< Loads sold (a cargo counter emptied).
    bool won = false;
};

class LevelTally {
public:
    /// Writes to `path`; Open() must succeed before use.
    explicit LevelTally(std::string path);
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    /// Creates the file with its header; false (and says why in `error`) if it cannot.
    bool Open(std::string& error);
    /// Reads the world after a frame.
    void AfterFrame(engine::World& world);
    /// Writes the level in progress (not won) and closes the file; false on a write error.
    bool Finish();

    /// The CSV header and one line, as written.
    static const char* Header();
    static std::string Line(const LevelFigures& f);

private:
    void Write();

    std::string path_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    bool open_ = false;        // a level is being counted
    LevelFigures now_;
    int32_t savedLevel_ = -1;  // save record's level when the row began
    int64_t coins_ = 0;
    bool seenSave_ = false;
    std::array<int32_t, 4> range_{};     // saved range per ship kind
    std::array<int32_t, 4> capacity_{};  // saved capacity per ship kind
    engine::Ref<game::ShipManager> ships_;  // last frame's; a new scene has another
    game::ShipManager::Ships ship_ = game::ShipManager::Ships::Collect;
    std::array<int32_t, 4> cargo_{};
};

}  // namespace app
