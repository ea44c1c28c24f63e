#include "tools/publish/SevenZip.h"

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <stdexcept>

namespace Tools {

namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_write_free)>;
using EntryPtr = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

void Check(archive* a, int status, const std::filesystem::path& path) {
    if (status != ARCHIVE_OK) {
        const char* message = archive_error_string(a);
        throw std::runtime_error("cannot write " + path.string() + ": " + (message ? message : "7z error"));
    }
}

} // namespace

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
    if (!bytes.empty() &&
        archive_write_data(a.get(), bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size())) {
        Check(a.get(), ARCHIVE_FATAL, path);
    }
    Check(a.get(), archive_write_close(a.get()), path);
}

} // namespace Tools
