#include "programs/search_program/AnsiLengthValidator.h"

#include "qt/platform/Ansi.h"

AnsiLengthValidator::AnsiLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State AnsiLengthValidator::validate(QString& input, int& pos) const
{
    // The characters just before the cursor are the ones typed or pasted:
    // they give way first, whole characters at a time.
    while (toAnsi(input).size() > maxBytes_) {
        int at = pos > 0 ? pos : int(input.size());
        int length = 1;
        if (at >= 2 && input[at - 1].isLowSurrogate() && input[at - 2].isHighSurrogate())
            length = 2;
        input.remove(at - length, length);
        if (pos > 0)
            pos -= length;
    }
    return Acceptable;
}
