/*
 * Turns a composite pattern and its arguments into text. Format walks the pattern once, copies
 * literal characters, splits each braced item into index, alignment and format, and pads what
 * FormatValue returns. FormatValue chooses between plain text, the standard letters and Custom;
 * both numeric routes get their digits from Fixed, which works on the absolute value, so the sign
 * is put on afterwards. Malformed patterns end in BadFormat, while an index past the arguments
 * throws with its own message.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Engine {

namespace {

[[noreturn]] void BadFormat() {
    throw std::invalid_argument("Input string was not in a correct format.");
}

// `digits` counts significant digits and %g drops trailing zeros, so 0.1f with 7 digits gives
// "0.1" and not the longer expansion of its binary value. NaN and the infinities are handled first
// because printf spells them differently.
std::string FormatGeneral(double v, int digits) {
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::string s = buf;
    // Exponent as the managed runtime writes it: "E+XX".
    if (auto e = s.find('e'); e != std::string::npos) {
        s[e] = 'E';
    }
    if (s == "-0") {
        s = "0";
    }
    return s;
}

// Widens a number to double and reports whether its type was an integer one, which "D" requires.
// For an empty, bool or string value it returns false and leaves `out` alone, and FormatValue
// falls back to plain text.
bool AsNumber(const FormatArg& arg, double& out, bool& integral) {
    const auto& v = arg.Get();
    integral = true;
    if (auto* i = std::get_if<int64_t>(&v)) {
        out = static_cast<double>(*i);
    } else if (auto* u = std::get_if<uint64_t>(&v)) {
        out = static_cast<double>(*u);
    } else if (auto* f = std::get_if<float>(&v)) {
        out = *f;
        integral = false;
    } else if (auto* d = std::get_if<double>(&v)) {
        out = *d;
        integral = false;
    } else {
        return false;
    }
    return true;
}

std::string Group(std::string digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        // A comma follows a digit when a multiple of three digits remains: in "1234567" six remain
        // after the 1 and three after the 4, giving "1,234,567". The last digit is excluded, since
        // zero remaining also divides by three.
        if ((n - i - 1) % 3 == 0 && i != n - 1) {
            out += ',';
        }
    }
    return out;
}

// Fixed-point text of |v| with `decimals` digits, split at the point; halves round away from zero, as
// the managed runtime's number formatting does.
void Fixed(double v, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[512];
    // The 40 extra digits keep printf from rounding at the cut itself. With no decimals, 2.5 would
    // come out as "2" by rounding to even; here the '5' after the cut is still visible and the
    // result is "3".
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, std::fabs(v));
    std::string s = buf;
    size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(decimals));
    bool up = s[dot + 1 + static_cast<size_t>(decimals)] >= '5';
    // The carry runs leftwards through nines. 9.96 with one decimal starts as digits "99" with a 6
    // after the cut, turns into "00", and the carry left over puts a 1 in front: "100", split
    // below into "10" and "0".
    if (up) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            up = false;
            break;
        }
        if (up) {
            digits.insert(digits.begin(), '1');
        }
    }
    intPart = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    fracPart = digits.substr(digits.size() - static_cast<size_t>(decimals));
}

// Counts the placeholders on each side of the point, then trims or pads the digits from Fixed to
// fit. With "0.0##", 1.5 is first "1" and "500", and trimming down to the one required decimal
// gives "1.5".
std::string Custom(double v, std::string_view pattern) {
    auto dot = pattern.find('.');
    std::string_view intPattern = pattern.substr(0, dot);
    std::string_view fracPattern =
        dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    int minInt = 0;
    bool grouping = false;
    for (char c : intPattern) {
        if (c == '0') {
            ++minInt;
        } else if (c == ',') {
            grouping = true;
        } else if (c != '#') {
            BadFormat();
        }
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPattern) {
        if (c == '0') {
            // The last '0' sets the minimum, so a '#' before it is required too: "0.#0" always
            // shows two decimals.
            minFrac = ++maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        } else {
            BadFormat();
        }
    }
    std::string ip, fp;
    Fixed(v, maxFrac, ip, fp);
    while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') {
        fp.pop_back();
    }
    // Without a '0' before the point, a zero integer part disappears: 0.5 with "#.#" gives ".5".
    if (ip == "0" && minInt == 0) {
        ip.clear();
    }
    while (static_cast<int>(ip.size()) < minInt) {
        ip.insert(ip.begin(), '0');
    }
    // Grouping comes after the zero padding so that padded digits are grouped as well: 5 with
    // "0,000" gives "0,005".
    if (grouping && !ip.empty()) {
        ip = Group(ip);
    }
    std::string out = ip;
    if (!fp.empty()) {
        out += "." + fp;
    }
    if (out.empty()) {
        out = "0";
    }
    // A negative value that rounds to zero loses its sign: -0.001 with "0.00" gives "0.00".
    bool zero = out.find_first_not_of("0.,") == std::string::npos;
    if (v < 0 && !zero) {
        out.insert(out.begin(), '-');
    }
    return out;
}

} // namespace

std::string FormatArg::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(uint64_t u) const { return std::to_string(u); }
        std::string operator()(float f) const { return FormatGeneral(f, 7); }
        std::string operator()(double d) const { return FormatGeneral(d, 15); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

std::string TextFormat::FormatValue(const FormatArg& arg, std::string_view pattern) {
    if (pattern.empty()) {
        return arg.ToString();
    }
    double v = 0;
    bool integral = false;
    if (!AsNumber(arg, v, integral)) {
        return arg.ToString();
    }
    // Clearing bit 0x20 makes a letter upper case, so "f2" works like "F2". The characters '0',
    // '#', '.' and ',' do not turn into D, F or N, so custom patterns are not mistaken for
    // standard ones.
    char kind = static_cast<char>(pattern[0] & ~0x20);
    std::string_view countText = pattern.substr(1);
    bool standard = (kind == 'D' || kind == 'F' || kind == 'N') &&
                    countText.find_first_not_of("0123456789") == std::string_view::npos;
    if (!standard) {
        return Custom(v, pattern);
    }
    // -1 stands for no digit count: "D" then adds no zeros, and "F" and "N" use two decimals.
    int count = -1;
    if (!countText.empty()) {
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    }
    std::string ip, fp;
    if (kind == 'D') {
        if (!integral) {
            BadFormat();
        }
        // The zeros are added before the sign, which does not count towards the width: -42 with
        // "D5" gives "-00042".
        Fixed(v, 0, ip, fp);
        while (static_cast<int>(ip.size()) < count) {
            ip.insert(ip.begin(), '0');
        }
        return (v < 0 ? "-" : "") + ip;
    }
    Fixed(v, count < 0 ? 2 : count, ip, fp);
    if (kind == 'N') {
        ip = Group(ip);
    }
    std::string out = fp.empty() ? ip : ip + "." + fp;
    bool zero = out.find_first_not_of("0.,") == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + out;
}

std::string TextFormat::Format(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The item ends at the first '}', so a format cannot contain one.
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            BadFormat();
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view itemFormat;
        // The format is split off before the alignment is looked for; otherwise the comma in
        // "{0:#,##0}" would be read as the start of an alignment.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            itemFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!a.empty() && a.front() == ' ') {
                a.remove_prefix(1);
            }
            // from_chars skips no spaces, hence the trimming above, and the end pointer check
            // rejects trailing characters such as in "{0,5x}".
            auto r = std::from_chars(a.data(), a.data() + a.size(), align);
            if (r.ec != std::errc() || r.ptr != a.data() + a.size()) {
                BadFormat();
            }
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        size_t index = 0;
        auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size()) {
            BadFormat();
        }
        if (index >= args.size()) {
            throw std::invalid_argument("Index (zero based) must be greater than or equal to zero and less "
                                        "than the size of the argument list.");
        }
        std::string text = FormatValue(args[index], itemFormat);
        // The width is a minimum and longer text is not cut. With width 5, "ab" becomes "   ab",
        // and with -5 "ab   ".
        size_t width = static_cast<size_t>(align < 0 ? -align : align);
        if (text.size() < width) {
            std::string pad(width - text.size(), ' ');
            text = align < 0 ? text + pad : pad + text;
        }
        out += text;
        i = close;
    }
    return out;
}

} // namespace Engine
