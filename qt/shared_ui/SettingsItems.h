#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The item syntax of both programs' settings files: numbers in plain decimal,
// texts in double quotes, items on one line separated by commas, lines ended
// by CR LF, in the local 8-bit encoding. A double quote inside a text is
// doubled, so every text reads back unchanged; files without one are exactly
// as the format has always been.
//
// A file carried over from Windows holds its texts in the Windows code page of
// its language. A text that is not in the local encoding is read in the code
// page of the system's language, and its bytes are kept so that it can be
// written back exactly as it came.

#include <QHash>

// Texts read in a Windows code page, and their bytes as they stood.
using OriginalTexts = QHash<QString, QByteArray>;

// Reads a settings file item by item.
class SettingsItemReader {
public:
    explicit SettingsItemReader(QByteArray data);

    // The next item as text (quotes removed), or nothing at the end of the data.
    std::optional<QString> next();
    // The next item as a whole number (rounded to the nearest), or nothing when
    // the data ends or the item is not a number that fits 32 bits.
    std::optional<int> nextNumber();

    const OriginalTexts& originals() const { return originals_; }

private:
    QString decode(const QByteArray& item);

    QByteArray data_;
    qsizetype pos_ = 0;
    OriginalTexts originals_;
};

// Builds a settings file line by line.
class SettingsItemWriter {
public:
    SettingsItemWriter& number(long long value);
    // A text found among `originals` is written as the bytes it was read from.
    SettingsItemWriter& text(const QString& value, const OriginalTexts& originals = {});
    // Ends the current line with CR LF.
    SettingsItemWriter& endLine();

    const QByteArray& data() const { return data_; }
    // Writes the file whole. The old file is replaced only once the new one is
    // complete (in place where the folder takes no new file). False on failure.
    bool save(const QString& path) const;

private:
    void separate();

    QByteArray data_;
    bool lineStarted_ = false;
};
