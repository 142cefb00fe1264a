// The alignment records kept between runs, one per source: in a file beside
// the program, a line "ROW COL RADIUS RADIUSV SOURCE" for each source whose
// circle the user has fitted, SOURCE being the source's name.
#ifndef ZUB_FISHEYE_HOST_ALIGN_STORE_H
#define ZUB_FISHEYE_HOST_ALIGN_STORE_H

#include <ZubFisheye.h>

#include <optional>
#include <string>

namespace zub::host {

// "FisheyeHost.align" in the program's folder.
std::string AlignRecordPath();
// The circle last saved for the source (names compare without case, as
// Windows file names do), or none.
std::optional<FisheyeAlignInfo> LoadAlignRecord(const std::string& path, const std::string& source);
// Replaces the source's record, or adds it; the other sources' stay.
bool SaveAlignRecord(const std::string& path, const std::string& source, const FisheyeAlignInfo& info);

}  // namespace zub::host

#endif
