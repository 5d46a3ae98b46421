/*
 * Reads and writes settings as lines of comma-separated items, where texts are quoted with doubled
 * inner quotes and numbers stand bare. The reader decodes each item with the system codec. When
 * that fails, it uses the Windows code page of the locale's language and remembers the original
 * bytes of that text, so the writer can write back the same bytes from such a map. The writer puts
 * commas between the items of a line and CRLF after each line, and saves through QSaveFile.
 */
#include "qt/shared_ui/SettingsItems.h"

#include "qt/platform/Ansi.h"
#include "qt/shared_ui/WindowsCodePage.h"

#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

SettingsItemReader::SettingsItemReader(QByteArray data) : data_(std::move(data)) {}

// Items are read one after another across lines, so the caller must know how many each line holds;
// nullopt comes only at the end of the data.
std::optional<QString> SettingsItemReader::next()
{
    const qsizetype size = data_.size();
    auto atLineEnd = [&](qsizetype i) { return data_[i] == '\r' || data_[i] == '\n'; };

    // Blanks before an item, and the line end that closed the previous line, are not part of it.
    while (pos_ < size && (data_[pos_] == ' ' || data_[pos_] == '\t'))
        ++pos_;
    // Only one line end is skipped, so an empty line such as the second in "\r\n\r\n" comes back
    // as one empty item.
    if (pos_ < size && data_[pos_] == '\r')
        ++pos_;
    if (pos_ < size && data_[pos_] == '\n')
        ++pos_;
    while (pos_ < size && (data_[pos_] == ' ' || data_[pos_] == '\t'))
        ++pos_;
    if (pos_ >= size)
        return std::nullopt;

    QByteArray item;
    if (data_[pos_] == '"') {
        ++pos_;
        for (;;) {
            if (pos_ >= size)
                break;  // an unclosed quote ends with the data
            if (data_[pos_] == '"') {
                // A doubled quote stands for one quote: "a""b" reads as a"b.
                if (pos_ + 1 < size && data_[pos_ + 1] == '"') {
                    item += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            item += data_[pos_++];
        }
        // Anything between the closing quote and the separator is dropped.
        while (pos_ < size && data_[pos_] != ',' && !atLineEnd(pos_))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < size && data_[pos_] != ',' && !atLineEnd(pos_))
            ++pos_;
        // Unquoted items lose surrounding whitespace, so " 12 " reads as 12.
        item = data_.mid(start, pos_ - start).trimmed();
    }
    // The comma is consumed but a line end is not; the next call skips it, so "1,\r\n2" gives just
    // 1 and 2.
    if (pos_ < size && data_[pos_] == ',')
        ++pos_;
    return decode(item);
}

QString SettingsItemReader::decode(const QByteArray& item)
{
    // Stateless, so nothing carries over from one item to the next.
    QStringDecoder local(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString text = local.decode(item);
    if (!local.hasError())
        return text;
    QStringDecoder windows(windowsCodePageOf(QLocale().language()).constData());
    // Without that code page, the system decoding is returned despite its error.
    if (!windows.isValid())
        return text;
    const QString read = windows.decode(item);
    // Keyed by the decoded text, so writing the same text back reuses these bytes.
    originals_.insert(read, item);
    return read;
}

// Consumes an item even when it is not a number. A leading plus is allowed, decimals and exponents
// are read, and the value is rounded in the current rounding mode, by default to the nearest even:
// "+2.5" gives 2 and "1e3" gives 1000.
std::optional<int> SettingsItemReader::nextNumber()
{
    const std::optional<QString> item = next();
    if (!item)
        return std::nullopt;
    // Characters outside Latin-1 become '?', so such items fail to parse.
    const QByteArray text = item->toLatin1();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars also reads "nan" and "inf", which are no numbers here.
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        return std::nullopt;
    value = std::nearbyint(value);
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Puts a comma before every item but the first of a line.
void SettingsItemWriter::separate()
{
    if (lineStarted_)
        data_ += ',';
    lineStarted_ = true;
}

SettingsItemWriter& SettingsItemWriter::number(long long value)
{
    separate();
    data_ += QByteArray::number(value);
    return *this;
}

SettingsItemWriter& SettingsItemWriter::text(const QString& value, const OriginalTexts& originals)
{
    separate();
    data_ += '"';
    const auto original = originals.constFind(value);
    // A text that came from fallback decoding goes back as its original bytes; other texts are
    // converted with toAnsi.
    QByteArray bytes = original != originals.cend() ? *original : toAnsi(value);
    data_ += bytes.replace("\"", "\"\"");
    data_ += '"';
    return *this;
}

SettingsItemWriter& SettingsItemWriter::endLine()
{
    data_ += "\r\n";
    lineStarted_ = false;
    return *this;
}

// QSaveFile writes a temporary file and commit renames it into place; the fallback writes in place
// when no temporary file can be made. A failed open, a short write or a failed commit returns
// false.
bool SettingsItemWriter::save(const QString& path) const
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    return file.open(QIODevice::WriteOnly) && file.write(data_) == data_.size() && file.commit();
}
