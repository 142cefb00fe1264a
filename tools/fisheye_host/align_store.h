// The alignment record kept between runs: the 148 bytes of the last
// FisheyeAlignInfo the component reported, in a file beside the program.
#ifndef ZUB_FISHEYE_HOST_ALIGN_STORE_H
#define ZUB_FISHEYE_HOST_ALIGN_STORE_H

#include <ZubFisheye.h>

#include <optional>
#include <string>

namespace zub::host {

// "FisheyeHost.align" in the program's folder.
std::string AlignRecordPath();
std::optional<FisheyeAlignInfo> LoadAlignRecord(const std::string& path);
bool SaveAlignRecord(const std::string& path, const FisheyeAlignInfo& info);

}  // namespace zub::host

#endif
