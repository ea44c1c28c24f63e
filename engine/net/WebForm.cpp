/*
 * Gathers form parts and turns them into one multipart/form-data body. Adding a part just stores a
 * copy of its bytes; the layout is made in Encode, which changes nothing and may be repeated, with
 * a new boundary each time. Encode first settles on a boundary found in no part's data, then
 * writes the parts in order and the closing line.
 */
#include "engine/net/WebForm.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace Engine {

namespace {

// Quotes and line breaks in a name would end the header early.
std::string QuotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string RandomBoundary() {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, so forms can be encoded on several threads without a lock.
    static thread_local std::mt19937 rng{std::random_device{}()};
    // Both ends of the distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // 40 characters stay within the 70 that multipart allows.
    std::string out(40, ' ');
    for (char& c : out) {
        c = alphabet[pick(rng)];
    }
    return out;
}

void Append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

void WebForm::AddField(std::string name, std::string value) {
    parts.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), {}, {}, false});
}

void WebForm::AddBinaryData(std::string fieldName, std::span<const std::uint8_t> bytes, std::string fileName,
                            std::string mimeType) {
    parts.push_back({std::move(fieldName), std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                     std::move(fileName), std::move(mimeType), true});
}

WebForm::Encoded WebForm::Encode() const {
    std::string boundary;
    // Captures `boundary` by reference, so every round searches for the newest candidate.
    auto occurs = [&](const Part& p) {
        return std::search(p.data.begin(), p.data.end(), boundary.begin(), boundary.end()) != p.data.end();
    };
    do {
        boundary = RandomBoundary();
    } while (std::ranges::any_of(parts, occurs));

    Encoded out;
    out.contentType = "multipart/form-data; boundary=\"" + boundary + "\"";
    for (const Part& p : parts) {
        Append(out.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=" + QuotedName(p.name));
        // Text fields get neither a file name nor a content type.
        if (p.binary && !p.fileName.empty()) {
            Append(out.body, "; filename=" + QuotedName(p.fileName));
        }
        Append(out.body, "\r\n");
        if (p.binary) {
            Append(out.body, "Content-Type: " + p.mimeType + "\r\n");
        }
        // This empty line ends the part's headers.
        Append(out.body, "\r\n");
        out.body.insert(out.body.end(), p.data.begin(), p.data.end());
        // This line break belongs to the next boundary line, not to the data.
        Append(out.body, "\r\n");
    }
    Append(out.body, "--" + boundary + "--\r\n");
    return out;
}

} // namespace Engine
