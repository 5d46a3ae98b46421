/*
 * Writes and reads the single recovery file. textOf renders an entry as a fixed first line, then
 * '%' lines for source, identity and place, then the PGN. entryOf parses that back and refuses any
 * text that is not exactly this shape. keep writes through SafeOutputFile and remembers the text
 * in kept_ so that an unchanged entry is skipped. clear deletes the file and forgets kept_, and
 * pending parses whatever file is there.
 */
#include "programs/explorer/logic/RecoveryFile.h"

#include "lib/pgn_text/SafeOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

// entryOf refuses any text that does not begin with this line byte for byte.
constexpr std::string_view kFirstLine = "% Tarnel Explorer: a game's unsaved changes, kept for recovery\n";

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// The words of a '%' line after its key, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // A leading, trailing or repeated blank yields no empty word: "a  b " gives a and b.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // find gives npos for the last word, and min turns that into the end of the line.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

template <typename Number>
bool readNumber(std::string_view word, Number& value)
{
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12x", an empty word or a value out of range for Number
    // all fail.
    return ec == std::errc() && end == word.data() + word.size();
}

std::string textOf(const RecoveryEntry& entry)
{
    std::string text(kFirstLine);
    // The path as its bytes, percent-encoded: any name, a blank or a line break in it too.
    text += "% source " + QFile::encodeName(entry.source).toPercentEncoding().toStdString() + "\n";
    const sys::FileIdentity& id = entry.stamp.identity;
    // The five identity numbers go in the order device, inode, size, seconds, nanoseconds, which
    // entryOf reads back in the same order.
    text += entry.stamp.exists
                ? "% identity " + number(id.device) + " " + number(id.inode) + " " + number(id.size) + " " +
                      std::to_string(id.modifiedSeconds) + " " + std::to_string(id.modifiedNanoseconds) + "\n"
                : std::string("% identity none\n");
    text += entry.place ? "% place " + number(entry.place->offset) + " " + number(entry.place->length) + "\n"
                        : std::string("% place new\n");
    // The PGN follows with no separator; entryOf takes everything after the last '%' line as the
    // PGN.
    text += entry.pgn;
    return text;
}

std::optional<RecoveryEntry> entryOf(std::string_view text)
{
    if (text.substr(0, kFirstLine.size()) != kFirstLine)
        return std::nullopt;
    text.remove_prefix(kFirstLine.size());
    RecoveryEntry entry;
    bool source = false, identity = false, place = false;
    // The loop stops at the first line not starting with "% ", which is where the PGN begins. A
    // '%' line with no line break after it makes the whole text refused.
    while (text.substr(0, 2) == "% ") {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::vector<std::string_view> words = wordsOf(text.substr(2, end - 2));
        text.remove_prefix(end + 1);
        if (words.empty())
            return std::nullopt;
        const std::string_view key = words.front();
        // An empty path encodes to nothing, so "% source " splits into one word and decodes as an
        // empty source.
        if (key == "source" && words.size() <= 2) {
            const std::string_view encoded = words.size() == 2 ? words[1] : std::string_view();
            entry.source = QFile::decodeName(
                QByteArray::fromPercentEncoding(QByteArray(encoded.data(), qsizetype(encoded.size()))));
            source = true;
        } else if (key == "identity" && words.size() == 2 && words[1] == "none") {
            identity = true;
        } else if (key == "identity" && words.size() == 6) {
            sys::FileIdentity& id = entry.stamp.identity;
            // The identity counts as read only when all five numbers read, and exists takes the
            // same value.
            identity = entry.stamp.exists = readNumber(words[1], id.device) && readNumber(words[2], id.inode) &&
                                            readNumber(words[3], id.size) && readNumber(words[4], id.modifiedSeconds) &&
                                            readNumber(words[5], id.modifiedNanoseconds);
        } else if (key == "place" && words.size() == 2 && words[1] == "new") {
            place = true;
        } else if (key == "place" && words.size() == 3) {
            GameList::Place at;
            // The place is stored even when a number fails, but `place` is then false and the
            // entry is refused below.
            place = readNumber(words[1], at.offset) && readNumber(words[2], at.length);
            entry.place = at;
        } else {
            return std::nullopt;
        }
    }
    // Source, identity and place must each have read; otherwise nothing is pending.
    if (!source || !identity || !place)
        return std::nullopt;
    entry.pgn = std::string(text);
    return entry;
}

}  // namespace

bool RecoveryEntry::operator==(const RecoveryEntry& other) const
{
    // Two absent places are equal; two present ones compare by offset and length.
    const bool samePlace = place.has_value() == other.place.has_value() &&
                           (!place || (place->offset == other.place->offset && place->length == other.place->length));
    return source == other.source && stamp == other.stamp && samePlace && pgn == other.pgn;
}

RecoveryFile::RecoveryFile(QString path) : path_(std::move(path)) {}

QString RecoveryFile::besideSettings(const QSettings& settings)
{
    const QFileInfo file(settings.fileName());
    // For example, a settings file "Explorer.conf" gives "Explorer recovery.pgn" in the same
    // folder.
    return file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(" recovery.pgn"));
}

QString RecoveryFile::keep(const RecoveryEntry& entry)
{
    std::string text = textOf(entry);
    // The rendered text is compared, so any change in source, stamp, place or PGN leads to a
    // write.
    if (text == kept_)
        return {};
    // The settings' folder may not be there yet: the settings file is written only when something is set.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    pgn_text::SafeOutputFile file(QFile::encodeName(path_).toStdString());
    // On failure kept_ keeps its old text, so the same entry is tried again on the next call.
    if (!file.open() || !file.write(text) || !file.commit())
        return QString::fromStdString("Unsaved changes cannot be kept for recovery: " + file.error());
    kept_ = std::move(text);
    return {};
}

void RecoveryFile::clear()
{
    QFile::remove(path_);
    // kept_ is emptied so that the next keep writes again, even an entry equal to the one removed.
    kept_.clear();
}

std::optional<RecoveryEntry> RecoveryFile::pending() const
{
    QFile file(path_);
    // A missing file, or one that does not open, means nothing is pending.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return entryOf(std::string_view(text.constData(), std::size_t(text.size())));
}
