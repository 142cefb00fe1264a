// Names of numbered picture series, "shot%04d.png": the files FFmpeg's image
// muxer writes, numbered from 1 and padded with zeros to the width given.
#ifndef ZUB_CLI_SERIES_NAME_H
#define ZUB_CLI_SERIES_NAME_H

#include <cstdint>
#include <optional>
#include <string>

namespace zub::cli {

struct SeriesName {
    std::string prefix;  // folder included
    int width;           // of the number, 0 when the name gives none
    std::string suffix;

    // The name of file `number` of the series.
    std::string File(int64_t number) const;
};

// The widest number a series name may ask for.
inline constexpr int kMaxSeriesWidth = 64;

// The series a name stands for; none for a plain name. Throws CliError
// (kExitOutput) for a number wider than kMaxSeriesWidth.
std::optional<SeriesName> Series(const std::string& name);

}  // namespace zub::cli

#endif
