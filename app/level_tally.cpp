/*
 * Derives a level's figures by comparing the save record and the ships after a frame with the
 * values kept from the frame before. Open() starts the CSV, AfterFrame() gathers one row at a
 * time, and Finish() writes the last row and closes the file. The kept values are refreshed even
 * while no row is open, so a change made between rows is not charged to the next one.
 */
#include "app/level_tally.h"

#include "engine/core/world.h"
#include "game/boat/ship_kinds.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/level_spawn_manager.h"

#include <cerrno>
#include <cstring>

namespace app {

LevelTally::LevelTally(std::string path) : path_(std::move(path)) {}

LevelTally::~LevelTally() {
    if (file_) std::fclose(file_);
}

const char* LevelTally::Header() {
    return "level,template,loop,won,frames,game_seconds,coins_earned,coins_spent,upgrades,"
           "ship_changes,sales";
}

std::string LevelTally::Line(const LevelFigures& f) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%lld,%.2f,%lld,%lld,%d,%d,%d", f.level, f.templ,
                  f.loop, f.won ? 1 : 0, static_cast<long long>(f.frames), f.seconds,
                  static_cast<long long>(f.earned), static_cast<long long>(f.spent), f.upgrades,
                  f.changes, f.sales);
    return buf;
}

bool LevelTally::Open(std::string& error) {
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        error = "--level-log: cannot write \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    if (std::fprintf(file_, "%s\n", Header()) < 0) writeFailed_ = true;
    return true;
}

void LevelTally::Write() {
    if (!file_ || !open_) return;
    // Flushing after the row keeps finished levels on disk if the run is killed later.
    if (std::fprintf(file_, "%s\n", Line(now_).c_str()) < 0 || std::fflush(file_) != 0)
        writeFailed_ = true;
    // Clearing this makes a second Write() do nothing until play opens another row.
    open_ = false;
}

void LevelTally::AfterFrame(engine::World& world) {
    if (!game::SA::State().recordLoaded) return;
    const game::SaveData* d = &game::SA::Data();
    const auto kinds = game::ShipKinds();
    const bool playing = game::SA::IsGame();

    // A row runs from a level's first moment of play to the next level's, so the coins of
    // the win panel belong to the level that earned them.
    if (playing && (!open_ || d->level != savedLevel_)) {
        Write();
        now_ = LevelFigures{};
        if (const game::LevelSpawnManager* spawn = game::LevelSpawnManager::scr.get()) {
            now_.level = spawn->levelNumber;
            now_.templ = spawn->levelName;
            now_.loop = spawn->loops;
        }
        savedLevel_ = d->level;
        open_ = true;
    }
    if (open_) {
        if (playing) {
            ++now_.frames;
            now_.seconds += world.time().deltaTime;
        }
        // This is the net change of one frame: gaining 50 and paying 20 together shows as 30
        // earned. Without the seenSave_ test, a save that loads with 500 coins would count as 500
        // earned.
        const int64_t delta = static_cast<int64_t>(d->coins) - coins_;
        if (seenSave_ && delta > 0) now_.earned += delta;
        if (seenSave_ && delta < 0) now_.spent -= delta;
        for (size_t k = 0; k < kinds.size() && k < range_.size(); ++k) {
            const int32_t range = d->*kinds[k].range, capacity = d->*kinds[k].capacity;
            // Range counts by its rise, so 1 to 3 is two upgrades; a capacity rise of whatever
            // size counts as one.
            if (seenSave_ && range > range_[k]) now_.upgrades += range - range_[k];
            if (seenSave_ && capacity > capacity_[k]) now_.upgrades += 1;
        }
        now_.won = d->level > savedLevel_;
    }
    coins_ = d->coins;
    for (size_t k = 0; k < kinds.size() && k < range_.size(); ++k) {
        range_[k] = d->*kinds[k].range;
        capacity_[k] = d->*kinds[k].capacity;
    }
    seenSave_ = true;

    game::ShipManager* ships = game::ShipManager::scr.get();
    // A new scene's manager has its own cargo and ship, so comparing it with the old one's values
    // would invent sales and ship changes.
    const bool same = ships && ships == ships_.get();
    for (size_t k = 0; k < kinds.size() && k < cargo_.size(); ++k) {
        const int32_t cargo = ships ? ships->*kinds[k].cargo : 0;
        // A sale is the step to empty: cargo going 8, 3, 0 over three frames counts once, on the
        // last.
        if (open_ && same && cargo_[k] > 0 && cargo == 0) ++now_.sales;
        cargo_[k] = cargo;
    }
    if (open_ && same && ships->ship != ship_) ++now_.changes;
    if (ships) ship_ = ships->ship;
    ships_ = ships;
}

bool LevelTally::Finish() {
    Write();
    if (file_ && std::fclose(file_) != 0) writeFailed_ = true;
    // Cleared so that the destructor does not close the file a second time.
    file_ = nullptr;
    return !writeFailed_;
}

}  // namespace app
