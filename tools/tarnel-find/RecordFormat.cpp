/*
 * Turns a found game's record into the text that tarnel-find prints: either one tab-separated line
 * or one JSON object on one line. recordLine passes the file name and every value through
 * appendVisible, so a game always fills exactly one line and writes no raw control byte.
 * recordJson leaves all escaping to jsonString and adds the member name and compression only when
 * they are not empty. Both build a fresh string for each call and share no state.
 */
#include "tools/tarnel-find/RecordFormat.h"

#include <cstdio>

namespace pgn_scan {

namespace {

// One game is one line, and nothing in it is a command to the terminal:
// tabs and line ends become blanks, other control characters (C0, DEL, and
// C1 whether UTF-8 or a stray byte, some terminals' CSI) are written \xHH.
void appendVisible(std::string& out, std::string_view value)
{
    static const char kHex[] = "0123456789abcdef";
    // Writes a byte as \x and two lowercase hex digits, taken from its high and low nibbles: for
    // 0x1b, 0x1b >> 4 is 1 and 0x1b & 15 is 11, which gives \x1b.
    const auto escaped = [&out](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    int continuations = 0;  // bytes still due to the UTF-8 character begun
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const auto next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
        // A byte in 0x80..0xbf is copied only while the lead byte before it still expects a
        // continuation. A stray one in 0x80..0x9f is escaped below, and one in 0xa0..0xbf is
        // copied as it is.
        if (continuations > 0 && c >= 0x80 && c <= 0xbf) {
            --continuations;
            out += char(c);
            continue;
        }
        continuations = 0;
        if (c == '\t' || c == '\n' || c == '\r')
            out += ' ';
        else if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f))
            escaped(c);
        else if (c == 0xc2 && next >= 0x80 && next <= 0x9f)
            escaped(static_cast<unsigned char>(value[++i]));
        else {
            // Counts the continuation bytes that the lead byte announces: one for 0xc2..0xdf, two
            // for 0xe0..0xef, three for 0xf0..0xf4. Printable ASCII and any other byte announce
            // none.
            continuations = c >= 0xc2 && c <= 0xdf ? 1 : c >= 0xe0 && c <= 0xef ? 2 : c >= 0xf0 && c <= 0xf4 ? 3 : 0;
            out += char(c);
        }
    }
}

void appendField(std::string& out, std::string_view value)
{
    out += '\t';
    appendVisible(out, value);
}

}  // namespace

std::string recordLine(const GameRecord& r, std::string_view file)
{
    std::string out;
    // With no file name the line starts at the offset, so a run over a single file prints no name
    // column.
    if (!file.empty()) {
        appendVisible(out, file);
        out += '\t';
    }
    out += std::to_string(r.offset);
    for (const std::string* value : {&r.date, &r.white, &r.black, &r.result, &r.event})
        appendField(out, *value);
    out += '\n';
    return out;
}

std::string recordJson(const GameRecord& r, std::string_view file, std::string_view compression)
{
    std::string out = "{\"file\":" + jsonString(file);
    if (!compression.empty())
        out += ",\"compressed\":" + jsonString(compression);
    if (!r.member.empty())
        out += ",\"member\":" + jsonString(r.member);
    out += ",\"offset\":" + std::to_string(r.offset) + ",\"length\":" + std::to_string(r.length);
    const std::pair<const char*, const std::string*> fields[] = {
        {"event", &r.event},       {"site", &r.site},        {"date", &r.date},     {"round", &r.round},
        {"white", &r.white},       {"black", &r.black},      {"result", &r.result}, {"eco", &r.eco},
        {"whiteElo", &r.whiteElo}, {"blackElo", &r.blackElo}};
    for (const auto& [name, value] : fields) {
        out += ",\"";
        out += name;
        out += "\":";
        out += jsonString(*value);
    }
    out += "}\n";
    return out;
}

}  // namespace pgn_scan
