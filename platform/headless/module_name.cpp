/*
 * Builds the library name that the module loader appends to its folder for dlopen, with an empty
 * string as the refusal.
 */
#include "module_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zub::platform::headless {

std::string SharedObjectName(const char* fileName) {
    if (!fileName) return "";
    const std::string_view name(fileName);
    constexpr std::string_view kExtension = ".dll";
    // A shorter name would make the size subtraction below wrap around.
    if (name.size() <= kExtension.size() || name.find_first_of("/\\") != std::string_view::npos) return "";
    const std::string_view extension = name.substr(name.size() - kExtension.size());
    // Only the name's side is lowered, so kExtension must stay lower case.
    const bool isDll = std::equal(extension.begin(), extension.end(), kExtension.begin(),
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (!isDll) return "";
    // The stem keeps its case: "ZubDDrawV2.DLL" gives 14 - 4 = 10 characters, "ZubDDrawV2".
    // ZUB_SOVERSION must be a string literal to join ".so.".
    return "lib" + std::string(name.substr(0, name.size() - kExtension.size())) + ".so." ZUB_SOVERSION;
}

}  // namespace zub::platform::headless
