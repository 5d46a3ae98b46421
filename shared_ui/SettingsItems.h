#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The item syntax of both programs' settings files: numbers in plain decimal,
// texts in double quotes, items on one line separated by commas, lines ended
// by CR LF, in the local 8-bit encoding. A double quote inside a text is
// doubled, so every text reads back unchanged; files without one are exactly
// as the format has always been.

// Reads a settings file item by item.
class SettingsItemReader {
public:
    explicit SettingsItemReader(QByteArray data);

    // The next item as text (quotes removed), or nothing at the end of the data.
    std::optional<QString> next();
    // The next item as a whole number (rounded to the nearest), or nothing when
    // the data ends or the item is not a number that fits 32 bits.
    std::optional<int> nextNumber();

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Builds a settings file line by line.
class SettingsItemWriter {
public:
    SettingsItemWriter& number(long long value);
    SettingsItemWriter& text(const QString& value);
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
