// Fuzz target for the table readers and AES decryption. With clang it is a libFuzzer binary; otherwise a
// plain program that replays the files named on its command line.
#include "TablesFuzz.h"

#include "support/FuzzReplayMain.h"

#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTables(data, size);
}
