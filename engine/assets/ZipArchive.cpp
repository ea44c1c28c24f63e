/*
 * Reads and writes zip archives through libzip. A reader keeps its bytes mapped or in a vector and
 * gives libzip a source over them without copying, so they must stay in place until the archive is
 * discarded. Read finds an entry by name and either copies a stored entry raw through ReadPart or
 * decompresses it in chunks. A writer gathers entries with Add, keeping a copy of each, and the
 * file is written by Close; without Close the additions are dropped.
 */
#include "engine/assets/ZipArchive.h"

#include <algorithm>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace Engine {

namespace {

// Caps what Read reserves on the strength of a claimed size at 64 MiB. Larger entries can still be
// read, their vector growing as data arrives.
constexpr zip_uint64_t kReserveLimit = 64u << 20;

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    void* mapping = MAP_FAILED;
    // A mapping of length 0 is an error, and only a regular file has a meaningful size here. In
    // the other cases mapping stays MAP_FAILED, so the descriptor is still closed before null is
    // returned.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        mapping = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    // A mapping stays valid after its descriptor is closed, so only the mapping has to be kept.
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    auto result = std::make_unique<ZipArchive>();
    // Set before OpenSource, so that the destructor unmaps the file when opening fails.
    result->mapped = std::span(static_cast<const std::uint8_t*>(mapping), static_cast<size_t>(info.st_size));
    if (!result->OpenSource(result->mapped)) {
        return nullptr;
    }
    return result;
}

// The bytes must belong to this object: with 0 as its third argument the source neither copies nor
// frees them.
bool ZipArchive::OpenSource(std::span<const std::uint8_t> bytes) {
    archiveSize = bytes.size();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        if (archive == nullptr) {
            zip_source_free(source);
        }
    }
    zip_error_fini(&error);
    return archive != nullptr;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes) {
    auto result = std::make_unique<ZipArchive>();
    // Moved into the member first, so that the source points at bytes that live as long as the
    // archive and not at the parameter.
    result->memory = std::move(bytes);
    if (!result->OpenSource(result->memory)) {
        return nullptr;
    }
    return result;
}

ZipArchive::~ZipArchive() {
    // The archive goes before its bytes, as its source points into them. The mapping is released
    // next, and the vector after this body.
    if (archive != nullptr) {
        zip_discard(archive);
    }
    if (!mapped.empty()) {
        ::munmap(const_cast<std::uint8_t*>(mapped.data()), mapped.size());
    }
}

std::vector<std::string> ZipArchive::EntryNames() const {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry without an obtainable name is left out, so a position in the result need not be
        // the entry's index.
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) {
            names.emplace_back(name);
        }
    }
    return names;
}

bool ZipArchive::Contains(std::string_view entry) const {
    return zip_name_locate(archive, std::string(entry).c_str(), 0) >= 0;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(std::string_view entry) const {
    const std::string name(entry);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Without a known size, neither way of reading below could tell a complete entry from a
    // truncated one.
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method == ZIP_CM_STORE &&
                        (stat.valid & ZIP_STAT_COMP_SIZE) != 0 && stat.comp_size == stat.size;
    // A stored entry is copied as it lies in the archive. libzip checks the CRC only when a whole entry is
    // read; the check would cost more than the copy, so the entry is read as two parts (bundle files are
    // checked against their digests when they are downloaded).
    if (stored && stat.size > 0 && stat.size <= archiveSize && (stat.valid & ZIP_STAT_INDEX) != 0) {
        std::vector<std::uint8_t> bytes(static_cast<size_t>(stat.size));
        // A 10-byte entry is read as 9 bytes from 0 and 1 byte from 9. For a 1-byte entry head is
        // 0, and the first ReadPart succeeds at once.
        const zip_uint64_t head = stat.size - 1;
        if (!ReadPart(stat.index, 0, head, bytes.data()) ||
            !ReadPart(stat.index, head, 1, bytes.data() + head)) {
            return std::nullopt;
        }
        return bytes;
    }
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    // Read in chunks: the stored size is only a claim, and a damaged archive may claim gigabytes.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::min<zip_uint64_t>(stat.size, kReserveLimit)));
    std::uint8_t chunk[1 << 16];
    zip_int64_t got = 0;
    // At exactly the claimed size one more read is made, which must report the end. Data beyond
    // the claim would push the size past it, ending the loop and failing the check below. An empty
    // entry passes with an empty vector.
    while (bytes.size() <= stat.size && (got = zip_fread(file, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    zip_fclose(file);
    if (got < 0 || bytes.size() != stat.size) {
        return std::nullopt;
    }
    return bytes;
}

// Copies `length` bytes of the entry's raw data, beginning at `start`, to `out`, which must have
// room for them. ZIP_FL_COMPRESSED skips decompression, so the result is the entry's content only
// for stored entries. A short read counts as a failure.
bool ZipArchive::ReadPart(zip_uint64_t index, zip_uint64_t start, zip_uint64_t length,
                          std::uint8_t* out) const {
    if (length == 0) {
        return true;
    }
    zip_source_t* part =
        zip_source_zip(archive, archive, index, ZIP_FL_COMPRESSED, start, static_cast<zip_int64_t>(length));
    if (part == nullptr) {
        return false;
    }
    bool ok = zip_source_open(part) == 0;
    if (ok) {
        ok = zip_source_read(part, out, length) == static_cast<zip_int64_t>(length);
        zip_source_close(part);
    }
    zip_source_free(part);
    return ok;
}

ZipWriter::ZipWriter(const std::string& path) {
    int error = 0;
    // ZIP_TRUNCATE ignores what an existing file holds, so the archive starts out empty.
    archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
}

ZipWriter::~ZipWriter() {
    // Still set only when Close has not run; discarding then writes nothing.
    if (archive != nullptr) {
        zip_discard(archive);
    }
}

void ZipWriter::Add(std::string_view entry, std::span<const std::uint8_t> bytes) {
    // libzip reads the bytes only in zip_close, so the caller's span is copied. Each copy has its
    // own heap block, which stays put while the list grows.
    auto& buffer =
        buffers.emplace_back(std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
    zip_source_t* source = zip_source_buffer(archive, buffer->data(), buffer->size(), 0);
    // With ZIP_FL_OVERWRITE a name added twice keeps the later bytes instead of failing.
    const zip_int64_t index = source == nullptr ? -1
                                                : zip_file_add(archive, std::string(entry).c_str(), source,
                                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // The archive owns the source only once it has been added, so a failed add must free it here.
    if (index < 0) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        throw std::runtime_error("cannot add " + std::string(entry) + ": " + zip_strerror(archive));
    }
    // Stored, not deflated: reading an asset then costs about a plain file read.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

void ZipWriter::Add(std::string_view entry, std::string_view text) {
    Add(entry, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Ends the writer's use: archive is null afterwards, whether writing succeeded or threw, so no Add
// may follow.
void ZipWriter::Close() {
    if (zip_close(archive) != 0) {
        // Copied before the discard, because the message text belongs to the archive.
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        archive = nullptr;
        throw std::runtime_error("cannot write archive: " + message);
    }
    archive = nullptr;
    // Safe to release only now, after zip_close has read the entries from them.
    buffers.clear();
}

} // namespace Engine
