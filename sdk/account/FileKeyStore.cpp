/*
 * Keeps the account key in a file and provides the store that KeyStore::Current hands out. GetKey
 * reads the file on first use, makes a key if there is none or the file fails the checks, and
 * remembers the outcome. A file that cannot be read or is not a regular file is left alone, and
 * GetKey then returns nothing for the life of the object.
 */
#include "sdk/account/FileKeyStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace RillSDK {

namespace {

std::unique_ptr<KeyStore>& CurrentStore() {
    static std::unique_ptr<KeyStore> store;
    return store;
}

} // namespace

KeyStore& KeyStore::Current() {
    auto& store = CurrentStore();
    if (!store) {
        store = std::make_unique<FileKeyStore>(
            std::filesystem::path(Engine::Application::PersistentDataPath()) / "account.key");
    }
    return *store;
}

void KeyStore::Set(std::unique_ptr<KeyStore> store) {
    // Destroys the previous store, so references from Current() become invalid; after a null
    // store, Current() makes the default again.
    CurrentStore() = std::move(store);
}

std::optional<KeyStore::Key> FileKeyStore::GetKey() {
    if (state == State::Unread) {
        // Read leaves the state Unread when a new key may be made and sets Unreadable when the old
        // file must stay, hence the second check.
        if (std::optional<Key> stored = Read()) {
            key = *stored;
            state = State::Ready;
        } else if (state == State::Unread) {
            key = Create();
            state = State::Ready;
        }
    }
    return state == State::Ready ? std::optional<Key>(key) : std::nullopt;
}

std::optional<KeyStore::Key> FileKeyStore::Read() {
    const auto unreadable = [this](std::string_view why) {
        Engine::Log::Error("account key file " + file.string() + " cannot be read (" + std::string(why) +
                           "); the saved accounts are kept and unused until it can");
        state = State::Unreadable;
        return std::nullopt;
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return unreadable(std::strerror(errno));
    }
    struct stat st {};
    Key stored{};
    const bool statted = ::fstat(fd, &st) == 0;
    const bool regular = statted && S_ISREG(st.st_mode);
    // No group or other permission bits may be set: in octal, 0600 & 077 is 0 and passes, while
    // 0640 & 077 is 040 and fails.
    const bool usable = regular && (st.st_mode & 077) == 0 && st.st_uid == ::geteuid() &&
                        st.st_size == static_cast<off_t>(stored.size());
    const bool read =
        usable && ::read(fd, stored.data(), stored.size()) == static_cast<ssize_t>(stored.size());
    ::close(fd);
    if (!regular)
        return unreadable(statted ? "not a regular file" : "cannot stat");
    if (usable && !read)
        return unreadable("read failed");
    if (!usable) {
        Engine::Log::Warning("account key file unusable; a new key is made");
        return std::nullopt;
    }
    return stored;
}

KeyStore::Key FileKeyStore::Create() const {
    Key key{};
    // A throw here or below leaves the state Unread, so the next GetKey tries again.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        throw std::runtime_error("no random source for the account key");
    }
    std::filesystem::create_directories(file.parent_path());
    // Written under a temporary name with owner-only permissions, then renamed into place.
    const std::filesystem::path temp = file.string() + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL insists on a newly created file, and mode 0600 passes the permission check in Read.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot write the account key file");
    }
    // The fsync comes before the rename so that the final name does not point to data not yet
    // written out.
    const bool ok =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write the account key file");
    }
    return key;
}

} // namespace RillSDK
