#include "programs/search_program/CountBox.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace {

// Out of range either way: tells an underflow (read as 0) from an overflow.
bool tooSmall(const std::string& number)
{
    const size_t e = number.find_first_of("eE");
    const long exponent = e == std::string::npos ? 0 : std::strtol(number.c_str() + e + 1, nullptr, 10);
    const std::string mantissa = number.substr(0, e);
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // Decimal position of the first significant digit relative to the point.
    const long magnitude = firstSignificant < point ? long(point - firstSignificant) : -long(firstSignificant - point);
    return magnitude + exponent <= 0;
}

}  // namespace

std::optional<double> readCountBox(const QString& text)
{
    std::string s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            s += c.unicode() < 128 ? char(c.unicode()) : '\x7f';

    // The longest leading part of the form [sign] digits [. digits] [e [sign] digits].
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0.0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    // from_chars is locale-independent (a German locale must not turn "3.7" into 3).
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [ptr, error] = std::from_chars(first, s.data() + end, value);
    if (error == std::errc::result_out_of_range)
        return tooSmall(s.substr(0, end)) ? std::optional<double>(0.0) : std::nullopt;
    return value;
}

QString formatCount(long long value)
{
    return value >= 0 ? QStringLiteral(" %1").arg(value) : QString::number(value);
}
