/*
 * Keeps alignment circles in a text file that is read whole each time and never held in memory
 * between calls. LoadAlignRecord returns the first record whose source name matches;
 * SaveAlignRecord reads every record, swaps out the one for its source and writes the whole file
 * again. Both go through ReadRecords and SameSource, so they agree on what counts as a record and
 * as the same source.
 */
#include "align_store.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "component_library.h"

namespace zub::host {

namespace {

using Record = std::pair<std::string, FisheyeAlignInfo>;

bool SameSource(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Lines that do not read as a record are left out.
std::vector<Record> ReadRecords(const std::string& path) {
    std::vector<Record> records;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        FisheyeAlignInfo info{};
        std::string source;
        // The numbers end at one space, which get() takes, and the rest of the line is the name.
        // In "240 320 200 200 synthetic camera" the name keeps its inner space.
        if (!(fields >> info.nCenterRow >> info.nCenterCol >> info.nRadius >> info.nRadiusV) || fields.get() != ' ' ||
            !std::getline(fields, source) || source.empty())
            continue;
        // A file that does not exist gives no lines, so the result is then empty.
        records.emplace_back(source, info);
    }
    return records;
}

}  // namespace

std::string AlignRecordPath() { return ProgramFolder() + "FisheyeHost.align"; }

std::optional<FisheyeAlignInfo> LoadAlignRecord(const std::string& path, const std::string& source) {
    for (const Record& record : ReadRecords(path))
        if (SameSource(record.first, source)) return record.second;
    return std::nullopt;
}

bool SaveAlignRecord(const std::string& path, const std::string& source, const FisheyeAlignInfo& info) {
    std::vector<Record> records = ReadRecords(path);
    // Erasing every match before appending leaves one record for the source, now last in the file.
    std::erase_if(records, [&](const Record& record) { return SameSource(record.first, source); });
    records.emplace_back(source, info);
    // Truncation must come after ReadRecords, which holds the only copy of the other sources'
    // records. Lines it left out are not written back.
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [name, circle] : records)
        out << circle.nCenterRow << ' ' << circle.nCenterCol << ' ' << circle.nRadius << ' ' << circle.nRadiusV << ' '
            << name << '\n';
    // Flushing first lets a failed write show in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace zub::host
