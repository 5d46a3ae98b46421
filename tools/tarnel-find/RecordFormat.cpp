#include "tools/tarnel-find/RecordFormat.h"

#include <cstdio>

namespace pgn_scan {

namespace {

void appendField(std::string& out, std::string_view value)
{
    out += '\t';
    for (const char c : value)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

}  // namespace

std::string recordLine(const GameRecord& r, std::string_view file)
{
    std::string out;
    if (!file.empty()) {
        out += file;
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
