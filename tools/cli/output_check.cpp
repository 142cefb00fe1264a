#include "output_check.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_error.h"
#include "series_name.h"

namespace zub::cli {
namespace {

namespace fs = std::filesystem;

// Standard input or output, and URLs, are no files of this machine's folders.
bool IsLocalFile(const std::string& name) { return name != "-" && name.find("://") == std::string::npos; }

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether two names reach the same file: the same inode when it exists
// (hard and symbolic links included), else the same place once made absolute.
bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return SameInode(sa, sb);
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(a), error) == fs::weakly_canonical(fs::absolute(b), error);
}

// Whether a file name is one of a series': the prefix, digits, the suffix.
bool NamedInSeries(const SeriesName& series, const std::string& name) {
    const std::string& pre = fs::path(series.prefix).filename().string();
    if (name.size() <= pre.size() + series.suffix.size() || name.compare(0, pre.size(), pre) != 0 ||
        name.compare(name.size() - series.suffix.size(), series.suffix.size(), series.suffix) != 0)
        return false;
    for (std::size_t i = pre.size(); i < name.size() - series.suffix.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? "." : path.parent_path(); }

// Whether the file `path` is one of the series `pattern` writes: by its own
// name in the series' folder, or as a file of the series that is a hard or a
// symbolic link of it.
bool InSeries(const fs::path& pattern, const SeriesName& series, const fs::path& path) {
    if (NamedInSeries(series, path.filename().string()) && SameFile(FolderOf(pattern), FolderOf(path))) return true;
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(pattern), error), end; !error && entry != end; entry.increment(error)) {
        if (NamedInSeries(series, entry->path().filename().string()) && SameFile(entry->path(), path)) return true;
    }
    return false;
}

// Whether the output name covers the file `path`.
bool Covers(const std::string& output, const std::string& path) {
    if (const std::optional<SeriesName> series = Series(output)) return InSeries(output, *series, path);
    return SameFile(output, path);
}

[[noreturn]] void Refuse(const std::string& message) { throw CliError(kExitOutput, message); }

// The file of an output that can exist before the run: the first of a series.
std::string FirstFile(const std::string& output) {
    const std::optional<SeriesName> series = Series(output);
    return series ? series->File(1) : output;
}

}  // namespace

void CheckOutputs(const Options& options) {
    std::vector<std::string> outputs;
    for (const std::string* name : {&options.output, &options.panorama})
        if (!name->empty() && IsLocalFile(*name)) outputs.push_back(*name);

    const bool fileInput = !options.input.empty() && IsLocalFile(options.input);
    for (const std::string& output : outputs) {
        std::error_code error;
        if (fs::is_directory(FirstFile(output), error))
            Refuse(FirstFile(output) + " is a folder; give a file name for the output");
    }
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
