/*
 * Splits a name at its first percent sign into prefix, width and suffix, and puts a number between
 * them to name one file.
 */
#include "series_name.h"

#include <cctype>
#include <charconv>

#include "cli_error.h"

namespace zub::cli {

std::string SeriesName::File(int64_t number) const {
    std::string digits = std::to_string(number);
    // Pads but never cuts: at width 4, 7 becomes 0007 and 12345 stays whole.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return prefix + digits + suffix;
}

std::optional<SeriesName> Series(const std::string& name) {
    const std::size_t percent = name.find('%');
    if (percent == std::string::npos) return std::nullopt;
    std::size_t d = percent + 1;
    while (d < name.size() && std::isdigit(static_cast<unsigned char>(name[d]))) ++d;
    // Only digits may stand before the d, so a%b.png counts as a plain name.
    if (d >= name.size() || name[d] != 'd') return std::nullopt;
    int width = 0;
    if (d > percent + 1) {
        const char* first = name.data() + percent + 1;
        const auto [end, error] = std::from_chars(first, name.data() + d, width);
        // On overflow from_chars leaves width at 0, which the limit alone would accept.
        if (error != std::errc() || end != name.data() + d || width > kMaxSeriesWidth)
            throw CliError(kExitOutput,
                           "the number of " + name + " asks for more than " + std::to_string(kMaxSeriesWidth) + " digits");
    }
    return SeriesName{name.substr(0, percent), width, name.substr(d + 1)};
}

}  // namespace zub::cli
