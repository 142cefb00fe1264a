// The open-file dialog: its filter list, cancelling and choosing a file.
#include <gtest/gtest.h>
#include <open_file_filter.h>
#include <platform/system.h>
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host_window.h"
#include "modal_driver.h"

namespace zub::test {
namespace {

constexpr const char* kViewerFilter = "Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||";

// The bytes of a string literal, embedded NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the terminator the compiler adds; dropping just that one keeps the NULs written in
    // the literal.
    return std::string(literal, N - 1);
}

TEST(OpenFileFilterTest, BarsBecomeNulsAndTheListEndsWithAnEmptyString) {
    struct Case {
        const char* bars;
        std::string expected;
    };
    // A bar turns into a NUL and the list must end with two. "A|a|" therefore gains one NUL after
    // its last bar, "A|a" gains two and gives the same bytes, and the empty string becomes two
    // NULs. The viewer's filter already ends in two bars and gains nothing.
    const Case kCases[] = {
        {kViewerFilter, Bytes("Video File(*.avi)\0*.avi\0Image File(*.bmp)\0*.bmp\0All File(*.*)\0*.*\0\0")},
        {"A|a|", Bytes("A\0a\0\0")},
        {"A|a", Bytes("A\0a\0\0")},
        {"", Bytes("\0\0")},
    };
    for (const Case& c : kCases) EXPECT_EQ(platform::win32::OpenFileFilter(c.bars), c.expected) << c.bars;
}

// CB_GETLBTEXT is not told the buffer size, so this suits lists whose entries are shorter than 128
// characters.
std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[128] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// The file type list and the file name field of the system's dialog.
constexpr int kFileTypeList = 0x470;
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// The name field may be a combo box or a plain edit control, so the edit id is tried when the
// combo is absent.
HWND FileNameField(HWND dialog) {
    const HWND combo = ::GetDlgItem(dialog, kFileNameCombo);
    return combo != nullptr ? combo : ::GetDlgItem(dialog, kFileNameEdit);
}

TEST(OpenFileTest, CancelReturnsFalseAfterShowingTheFiltersAndInitialName) {
    HostWindow host;
    std::vector<std::string> types;
    std::string initialName;
    // Starts as true so that the final check fails unless the callback looked and found the box
    // absent or hidden.
    bool readOnlyShown = true;
    // The driver must exist before GetOpenFileName is called, since that call blocks until the
    // dialog closes. The callback fills the locals and then posts Cancel, which lets the call
    // return.
    ModalDriver driver([&](HWND dialog) {
        types = ComboItems(::GetDlgItem(dialog, kFileTypeList));
        char name[MAX_PATH] = {};
        ::GetWindowTextA(FileNameField(dialog), name, MAX_PATH);
        initialName = name;
        const HWND readOnly = ::GetDlgItem(dialog, 0x410);
        readOnlyShown = readOnly != nullptr && ::IsWindowVisible(readOnly);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    std::string path = "unchanged";
    const platform::OpenFileRequest request{kViewerFilter, "avi", "*.avi", true};
    EXPECT_FALSE(platform::GetOpenFileName(host.Get(), request, &path));
    // Stops here if the callback never ran, as the values compared below would then be mere
    // initial ones.
    ASSERT_TRUE(driver.Acted());
    // The list shows the description of each filter pair; the patterns after them are not
    // displayed.
    EXPECT_EQ(types, (std::vector<std::string>{"Video File(*.avi)", "Image File(*.bmp)", "All File(*.*)"}));
    EXPECT_EQ(initialName, "*.avi");
    EXPECT_FALSE(readOnlyShown);
    // Cancelling must leave the caller's string as it was, which is why it starts with a
    // recognisable value.
    EXPECT_EQ(path, "unchanged");
}

TEST(OpenFileTest, ChoosingAFileReturnsItsPath) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string file = std::string(temp) + "zub_open_file_test.avi";
    // An empty file is enough: the dialog needs an existing path to accept, and its content is not
    // read here.
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);

    HostWindow host;
    ModalDriver driver([&](HWND dialog) {
        ::SetWindowTextA(FileNameField(dialog), file.c_str());
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    std::string path;
    const platform::OpenFileRequest request{kViewerFilter, "avi", "*.avi", true};
    EXPECT_TRUE(platform::GetOpenFileName(host.Get(), request, &path));
    EXPECT_TRUE(driver.Acted());
    // Windows paths ignore case, and the dialog may return the name in a different case from the
    // one typed in.
    EXPECT_STRCASEEQ(path.c_str(), file.c_str());
    std::remove(file.c_str());
}

}  // namespace
}  // namespace zub::test
