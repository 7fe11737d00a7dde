#pragma once
// The player's persistent record and its mapping to the binary-formatter stream of save.data.

#include "game/framework/bool_list.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::nrbf {
struct Stream;
}

namespace game {

/// The player's persistent record; fields in file order, defaults as for a first start.
struct SaveData {
    bool privacyPolicyAccepted = false;  ///< the player accepted the privacy policy
    std::int32_t levelStarts = 0;        ///< level starts so far
    std::int32_t level = 0;              ///< zero-based level in play
    std::int32_t coins = 0;              ///< coin balance
    std::int32_t capacityMagnet = 10;    ///< cargo capacity of the magnet ship
    std::int32_t capacityCollect = 10;   ///< cargo capacity of the collector ship
    std::int32_t capacityOil = 10;       ///< cargo capacity of the oil pumper
    std::int32_t capacitySaw = 20;       ///< cargo capacity of the saw ship
    std::int32_t rangeMagnet = 0;        ///< range upgrade level of the magnet
    std::int32_t rangeCollect = 0;       ///< range upgrade level of the collector
    std::int32_t rangeOil = 0;           ///< range upgrade level of the oil pumper
    std::int32_t rangeSaw = 0;           ///< range upgrade level of the saw
    BoolList trashes;                    ///< one flag per trash entry of the level in progress
    float lastProgress = 0.0f;           ///< kept in the file, not used by the game

    bool operator==(const SaveData&) const = default;
};

/// One of the record's 32-bit integer fields (2 to 12), by name.
struct SaveDataIntField {
    const char* name;
    std::int32_t SaveData::*field;
};
/// Fields 2 to 12, in file order.
std::span<const SaveDataIntField> SaveDataIntFields();

/// Class name of the record in the stream.
inline constexpr const char* kSaveDataClassName = "StandardAssets.SaveData";
/// Library name written for the record's class; any name is accepted when reading.
inline constexpr const char* kSaveDataLibraryName =
    "CanalSweep, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
/// The runtime library's name for the list type of `trashes`.
inline constexpr const char* kBoolListTypeName =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

/// The record as a stream, with the object ids the .NET formatter gives it.
engine::nrbf::Stream SaveDataToStream(const SaveData& data);
/// The record held by a stream; false with a message naming the member when the root is not
/// a SaveData record of the expected layout. `out` is only written on success.
bool SaveDataFromStream(const engine::nrbf::Stream& stream, SaveData& out, std::string& error);

/// The record as save-file bytes.
std::vector<std::uint8_t> SerializeSaveData(const SaveData& data);
/// Reads save-file bytes; false with a message when they are not a SaveData stream.
bool DeserializeSaveData(std::span<const std::uint8_t> bytes, SaveData& out, std::string& error);

}  // namespace game
