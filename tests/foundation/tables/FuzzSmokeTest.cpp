/*
 * Feeds the table parsers first with 3000 mutated corpus files and then with the untouched ones.
 * There is no check after a call: a crash or an exception that gets out of FuzzTables is the
 * failure.
 */
#include "foundation/AtomicFile.h"
#include "foundation/tables/fuzz/TablesFuzz.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

// The fuzz target over its corpus and a fixed set of mutations of it, so every build runs it.
TEST(TablesFuzzSmoke, CorpusAndMutationsStayWithinTheDocumentedErrors) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SALTMARCH_TEST_DIR) +
                                                                 "/foundation/tables/fuzz/corpus")) {
        seeds.push_back(Quern::AtomicFile::Read(entry.path()));
    }
    ASSERT_FALSE(seeds.empty());
    // A fixed seed repeats the same number sequence, and plain modulo avoids the standard
    // distributions, whose results differ between libraries.
    std::mt19937 random(12345);
    // Separators, line ends, a zero byte and the three bytes of the UTF-8 byte order mark. As a
    // plain array it has no terminator, so sizeof gives exactly the number of choices.
    const char alphabet[] = {'\t', '\r', '\n', 'a', '7', ',', ':', '=', '\0', '\xEF', '\xBB', '\xBF', ' '};
    for (int i = 0; i < 3000; ++i) {
        std::string input = seeds[random() % seeds.size()];
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            // The position may equal the length, which is valid for an insertion at the end;
            // erasing and overwriting check for it first.
            size_t at = input.empty() ? 0 : random() % (input.size() + 1);
            char c = alphabet[random() % sizeof alphabet];
            switch (random() % 3) {
            case 0:
                input.insert(at, 1, c);
                break;
            case 1:
                if (at < input.size()) {
                    input.erase(at, 1);
                }
                break;
            default:
                if (at < input.size()) {
                    input[at] = c;
                }
            }
        }
        FuzzTables(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    for (const auto& seed : seeds) {
        FuzzTables(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    }
}

} // namespace
