#pragma once

#include <QValidator>

// Holds a criterion box to a number of bytes of the local 8-bit encoding, the
// length the search library takes, rather than of characters: a multi-byte
// character that does not fit whole is refused, so that what the box shows is
// exactly what is searched. Like a length limit, it refuses what is typed
// beyond the limit and shortens what is pasted to what fits.
class AnsiLengthValidator : public QValidator {
public:
    AnsiLengthValidator(int maxBytes, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int maxBytes_;
};
