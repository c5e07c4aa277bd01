// Feeds arbitrary bytes to the stream reader and to the save-record reader. Beyond "no crash, no
// leak, no undefined behaviour", it checks two promises:
//  - whatever the reader accepts and the writer can lay out again reads back;
//  - a record that loads writes and loads again to an equal record.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "save/GameDataCodec.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void FuzzGenericReader(std::span<const uint8_t> bytes) {
    const engine::NrbfReader::Result result = engine::NrbfReader::Read(bytes);
    Check(result.ok() == !result.root.IsNull());
    const engine::NrbfObject* root = result.root.AsObject();
    if (!result.ok() || !root) return;
    const engine::NrbfWriter::Result written = engine::NrbfWriter::Write(*root);
    if (!written.ok()) return;  // e.g. rectangular arrays, which are read but not written
    Check(engine::NrbfReader::Read(written.bytes).ok());
}

void FuzzSaveReader(std::span<const uint8_t> bytes) {
    using Status = GameDataCodec::Status;
    const GameDataCodec::ReadResult result = GameDataCodec::Read(bytes);
    Check(result.data.has_value() == (result.status == Status::Loaded));
    Check(result.error.empty() == (result.status != Status::Damaged));
    if (!result.data) return;
    const GameDataCodec::ReadResult again = GameDataCodec::Read(GameDataCodec::Write(*result.data));
    Check(again.status == Status::Loaded && *again.data == *result.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    FuzzGenericReader(bytes);
    FuzzSaveReader(bytes);
    return 0;
}
