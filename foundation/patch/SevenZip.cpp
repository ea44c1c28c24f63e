/*
 * Writes and reads 7z archives through libarchive. Read opens bytes in memory and Extract opens a
 * file; both pass the opened reader to ExtractEntry, which feeds a sink and reports by text, with
 * an empty text for success. Write must go through format, open, header, data and close in that
 * order, and Check turns a failed step into an exception. The handles sit in unique_ptrs with
 * libarchive's own free functions, so early returns and exceptions release them.
 */
#include "foundation/patch/SevenZip.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Quern {

namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_write_free)>;
using EntryPtr = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Only ARCHIVE_OK passes, so a libarchive warning throws as well. The error string can be null,
// hence the fallback text.
void Check(archive* a, int status, const std::filesystem::path& path) {
    if (status != ARCHIVE_OK) {
        const char* message = archive_error_string(a);
        throw std::runtime_error("cannot write " + path.string() + ": " + (message ? message : "7z error"));
    }
}

} // namespace

namespace {

using ReaderPtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Format and filters must be enabled before the archive is opened, so both ways of opening start
// from here.
ReaderPtr NewReader() {
    ReaderPtr reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_7zip(reader.get());
    archive_read_support_filter_all(reader.get());
    return reader;
}

// Finds the entry named like `name`'s file name in an opened archive and feeds it to `sink`.
std::string ExtractEntry(archive* reader, std::string_view name, std::uint64_t limit,
                         const SevenZip::Sink& sink) {
    // Folders are ignored on both sides: the name "a/x.txt" matches an entry "b/x.txt", and the
    // first regular file that matches is taken.
    const std::filesystem::path wanted = std::filesystem::path(name).filename();
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        const char* entryName = archive_entry_pathname(entry);
        if (entryName == nullptr || std::filesystem::path(entryName).filename() != wanted ||
            archive_entry_filetype(entry) != AE_IFREG) {
            continue;
        }
        char buffer[65536];
        std::uint64_t total = 0;
        la_ssize_t n = 0;
        while ((n = archive_read_data(reader, buffer, sizeof buffer)) > 0) {
            total += static_cast<std::uint64_t>(n);
            // The test comes before the sink call, so the sink gets at most `limit` bytes, and an
            // entry of exactly that size passes. Pieces already delivered are not taken back: with
            // a limit of 100000 and full buffers, the sink holds 65536 bytes when the second piece
            // is refused.
            if (total > limit) {
                return "entry larger than " + std::to_string(limit) + " bytes";
            }
            if (!sink(std::string_view(buffer, static_cast<std::size_t>(n)))) {
                return "cannot store the entry";
            }
        }
        // Zero means the end of the entry, a negative count a read error.
        if (n < 0) {
            const char* message = archive_error_string(reader);
            return message != nullptr ? message : "broken entry";
        }
        return {};
    }
    // The loop also ends on errors and warnings; only ARCHIVE_EOF means that the whole archive was
    // searched without a match.
    if (status != ARCHIVE_EOF) {
        const char* message = archive_error_string(reader);
        return message != nullptr ? message : "broken archive";
    }
    return "no entry " + wanted.string();
}

} // namespace

std::optional<std::string> SevenZip::Read(std::string_view archiveBytes, std::string_view name) {
    ReaderPtr reader = NewReader();
    if (archive_read_open_memory(reader.get(), archiveBytes.data(), archiveBytes.size()) != ARCHIVE_OK) {
        return std::nullopt;
    }
    std::string out;
    // The largest limit switches the size test off, and this sink accepts each piece, so a fault
    // can only come from the archive. Whatever `out` holds by then is dropped.
    const std::string fault = ExtractEntry(reader.get(), name, UINT64_MAX, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return fault.empty() ? std::optional(std::move(out)) : std::nullopt;
}

std::string SevenZip::Extract(const std::filesystem::path& archivePath, std::string_view name,
                              std::uint64_t limit, const Sink& sink) {
    ReaderPtr reader = NewReader();
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 65536) != ARCHIVE_OK) {
        const char* message = archive_error_string(reader.get());
        return message != nullptr ? message : "cannot open the archive";
    }
    return ExtractEntry(reader.get(), name, limit, sink);
}

void SevenZip::Write(const std::filesystem::path& path, const std::string& entryName,
                     std::span<const std::uint8_t> bytes) {
    ArchivePtr a(archive_write_new(), archive_write_free);
    Check(a.get(), archive_write_set_format_7zip(a.get()), path);
    Check(a.get(), archive_write_open_filename(a.get(), path.c_str()), path);
    EntryPtr entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), entryName.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    Check(a.get(), archive_write_header(a.get(), entry.get()), path);
    // archive_write_data returns a byte count, not a status, so a short write is passed to Check
    // as ARCHIVE_FATAL. Empty content needs no data call.
    if (!bytes.empty() &&
        archive_write_data(a.get(), bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size())) {
        Check(a.get(), ARCHIVE_FATAL, path);
    }
    // Closing writes the rest of the archive, so it can still fail. Leaving it to the destructor
    // would lose that error.
    Check(a.get(), archive_write_close(a.get()), path);
}

} // namespace Quern
