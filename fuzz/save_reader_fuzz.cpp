// Feeds arbitrary bytes to the save-file reader. Besides not crashing, whatever it accepts must
// survive a write and a second read unchanged.

#include "engine/core/log.h"
#include "engine/platform/nrbf_reader.h"
#include "engine/platform/nrbf_writer.h"
#include "game/framework/save_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Any graph the reader accepts the writer can write, and what it writes reads back to a graph
// that writes the same bytes again.
void StreamRoundTrip(std::span<const std::uint8_t> bytes) {
    engine::nrbf::ReadResult read = engine::nrbf::ReadStream(bytes);
    if (!read.stream) {
        Check(!read.error.empty());
        return;
    }
    Check(read.consumed <= bytes.size());
    engine::nrbf::WriteResult first = engine::nrbf::WriteStream(*read.stream);
    Check(first.Ok());
    engine::nrbf::ReadResult again = engine::nrbf::ReadStream(first.bytes);
    Check(again.stream.has_value() && again.consumed == first.bytes.size());
    Check(engine::nrbf::WriteStream(*again.stream).bytes == first.bytes);
}

void SaveDataRoundTrip(std::span<const std::uint8_t> bytes) {
    game::SaveData data;
    std::string error;
    if (!game::DeserializeSaveData(bytes, data, error)) return;
    game::SaveData back;
    Check(game::DeserializeSaveData(game::SerializeSaveData(data), back, error));
    Check(back == data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    StreamRoundTrip(bytes);
    SaveDataRoundTrip(bytes);
    return 0;
}
