#include "output_check.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_error.h"

namespace zub::cli {
namespace {

namespace fs = std::filesystem;

// Standard input or output, and URLs, are no files of this machine's folders.
bool IsLocalFile(const std::string& name) { return name != "-" && name.find("://") == std::string::npos; }

// The prefix and suffix around the number of a series name like
// "shot%04d.png"; none for a plain name.
struct SeriesName {
    std::string prefix;
    std::string suffix;
};

std::optional<SeriesName> Series(const std::string& name) {
    const std::size_t percent = name.find('%');
    if (percent == std::string::npos) return std::nullopt;
    std::size_t d = percent + 1;
    while (d < name.size() && std::isdigit(static_cast<unsigned char>(name[d]))) ++d;
    if (d >= name.size() || name[d] != 'd') return std::nullopt;
    return SeriesName{name.substr(0, percent), name.substr(d + 1)};
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether two names reach the same file: the same inode when it exists
// (hard and symbolic links included), else the same place once made absolute.
bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return SameInode(sa, sb);
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(a), error) == fs::weakly_canonical(fs::absolute(b), error);
}

// Whether the file `path` is one of the series `pattern` writes: the same
// folder and a name of the prefix, digits, and the suffix.
bool InSeries(const fs::path& pattern, const SeriesName& series, const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string& pre = fs::path(series.prefix).filename().string();
    if (name.size() <= pre.size() + series.suffix.size() || name.compare(0, pre.size(), pre) != 0 ||
        name.compare(name.size() - series.suffix.size(), series.suffix.size(), series.suffix) != 0)
        return false;
    for (std::size_t i = pre.size(); i < name.size() - series.suffix.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    fs::path folder = pattern.parent_path(), other = path.parent_path();
    return SameFile(folder.empty() ? "." : folder, other.empty() ? "." : other);
}

// Whether the output name covers the file `path`.
bool Covers(const std::string& output, const std::string& path) {
    if (const std::optional<SeriesName> series = Series(output)) return InSeries(output, *series, path);
    return SameFile(output, path);
}

// The file of an output that can exist before the run: the first of a series.
std::string FirstFile(const std::string& output) {
    const std::optional<SeriesName> series = Series(output);
    if (!series) return output;
    const std::string digits =
        output.substr(series->prefix.size() + 1, output.size() - series->prefix.size() - series->suffix.size() - 2);
    // FFmpeg pads the number with zeros to the width the pattern gives.
    const int width = digits.empty() ? 0 : std::stoi(digits);
    return series->prefix + std::string(width > 1 ? width - 1 : 0, '0') + "1" + series->suffix;
}

[[noreturn]] void Refuse(const std::string& message) { throw CliError(kExitOutput, message); }

}  // namespace

void CheckOutputs(const Options& options) {
    std::vector<std::string> outputs;
    for (const std::string* name : {&options.output, &options.panorama})
        if (!name->empty() && IsLocalFile(*name)) outputs.push_back(*name);

    const bool fileInput = !options.input.empty() && IsLocalFile(options.input);
    for (const std::string& output : outputs) {
        if (fileInput && Covers(output, options.input))
            Refuse("the output " + output + " is the input " + options.input + "; give another output name");
    }
    if (outputs.size() == 2 && (outputs[0] == outputs[1] || Covers(outputs[0], FirstFile(outputs[1])) ||
                                Covers(outputs[1], FirstFile(outputs[0]))))
        Refuse(outputs[0] + " and " + outputs[1] + " are the same file; give two output names");
    if (options.overwrite) return;
    for (const std::string& output : outputs) {
        std::error_code error;
        const std::string first = FirstFile(output);
        if (fs::exists(fs::symlink_status(first, error))) Refuse(first + " exists; give -y to overwrite it");
    }
}

}  // namespace zub::cli
