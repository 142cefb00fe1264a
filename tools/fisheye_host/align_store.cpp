#include "align_store.h"

#include <fstream>

#include "component_library.h"

namespace zub::host {

std::string AlignRecordPath() { return ProgramFolder() + "FisheyeHost.align"; }

std::optional<FisheyeAlignInfo> LoadAlignRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    FisheyeAlignInfo info{};
    if (!in.read(reinterpret_cast<char*>(&info), sizeof info) || in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;
    return info;
}

bool SaveAlignRecord(const std::string& path, const FisheyeAlignInfo& info) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out.write(reinterpret_cast<const char*>(&info), sizeof info));
}

}  // namespace zub::host
