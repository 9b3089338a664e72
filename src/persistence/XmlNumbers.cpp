/*
 * Converts between number text and binary values through the charconv functions, which ignore the
 * process locale.
 */
#include "persistence/XmlNumbers.h"

#include <charconv>
#include <cmath>

namespace nuv::persistence {
namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    return text.substr(i);
}

}  // namespace

std::optional<double> scanDouble(std::string_view text)
{
    text = skipSpace(text);
    // from_chars takes a minus sign but no plus, so "+29.97" has its sign removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Trailing text is no error: "48000 Hz" gives 48000, and only an unmoved end means that no
    // number was found.
    if (end == text.data())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return std::nullopt;  // beyond the range of a double (either way)
    // from_chars also reads "inf" and "nan" as values.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

void appendInt(std::string& out, int64_t value)
{
    // The longest value, "-9223372036854775808", takes 20 characters.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void appendDouble(std::string& out, double value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace nuv::persistence
