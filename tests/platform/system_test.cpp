// The pointer, capture, cursors and the open-file dialog.
#include <platform/system.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

using SystemTest = HeadlessTest;

// Turns the buffer-filling call into a string that tests can compare; a negative result counts as
// a failure.
std::string CursorNameOf(void* window) {
    char name[256];
    EXPECT_GE(ZubHeadless_GetCursorName(window, name, sizeof name), 0);
    return name;
}

// Client points of mouse messages become screen points; the wheel carries
// screen points already.
TEST_F(SystemTest, MouseMessagesMoveThePointer) {
    HostWindow host;
    RecordingDialog viewer;
    ASSERT_TRUE(viewer.Create(host.Handle()));
    // The window's origin is the offset added to the client points below: (5, 6) becomes (10 + 5,
    // 20 + 6) = (15, 26).
    viewer.MoveWindow(10, 20, 300, 200, false);
    ZubHeadless_SendMessage(viewer.GetSafeHwnd(), kWmLButtonDown, 1, MakeLParam(5, 6));
    EXPECT_EQ(GetCursorPos().x, 15);
    EXPECT_EQ(GetCursorPos().y, 26);
    // Client coordinates are signed: (-3, 40) lies left of the window and becomes (7, 60).
    ZubHeadless_SendMessage(viewer.GetSafeHwnd(), kWmMouseMove, 0, MakeLParam(-3, 40));
    EXPECT_EQ(GetCursorPos().x, 7);
    EXPECT_EQ(GetCursorPos().y, 60);
    // Adding the window's origin here as well would give (110, 220).
    ZubHeadless_SendMessage(viewer.GetSafeHwnd(), kWmMouseWheel, MakeWParam(0, 120), MakeLParam(100, 200));
    EXPECT_EQ(GetCursorPos().x, 100);
    EXPECT_EQ(GetCursorPos().y, 200);
    // Read as a client point, this lParam would move the pointer to (11, 21).
    ZubHeadless_SendMessage(viewer.GetSafeHwnd(), kWmCommand, 0, MakeLParam(1, 1));
    EXPECT_EQ(GetCursorPos().x, 100) << "not a mouse message";
    EXPECT_EQ(CountOf(viewer.events, kWmLButtonDown), 1) << "sent to the dialog as well";
}

TEST_F(SystemTest, CaptureIsRecordedAndEndsWithTheWindow) {
    HostWindow host;
    // The optional lets reset() end the dialog's life while its host window is still there.
    std::optional<RecordingDialog> viewer(std::in_place);
    ASSERT_TRUE(viewer->Create(host.Handle()));
    viewer->SetCapture();
    EXPECT_EQ(ZubHeadless_GetCapture(), viewer->GetSafeHwnd());
    viewer->ReleaseCapture();
    EXPECT_EQ(ZubHeadless_GetCapture(), nullptr);
    // Captured again because the release above has already cleared it; without this the last check
    // would pass whatever the destructor did.
    viewer->SetCapture();
    viewer.reset();
    EXPECT_EQ(ZubHeadless_GetCapture(), nullptr);
}

TEST_F(SystemTest, CursorFilesThatDoNotExistGiveNoCursor) {
    EXPECT_EQ(LoadCursorFromFile("C:\\WINDOWS\\Cursors\\move_rm.cur"), nullptr);
    EXPECT_EQ(LoadCursorFromFile(nullptr), nullptr);
    EXPECT_EQ(LoadCursorFromFile("/"), nullptr) << "a folder is no cursor file";
}

// Every dialog shares the dialog class, so a class cursor set on one shows
// over all of them; host windows keep theirs.
TEST_F(SystemTest, ClassCursorsShowOverEveryWindowOfTheClass) {
    HostWindow host;
    RecordingDialog a, b;
    ASSERT_TRUE(a.Create(host.Handle()));
    ASSERT_TRUE(b.Create(host.Handle()));
    EXPECT_EQ(CursorNameOf(host.Get()), "arrow");

    // Arrow stands last so that it follows size-vertical: its check passes only if the class
    // cursor is really changed back.
    const struct {
        StandardCursor cursor;
        const char* name;
    } standard[] = {{StandardCursor::Move, "move"},
                    {StandardCursor::SizeHorizontal, "size-horizontal"},
                    {StandardCursor::SizeVertical, "size-vertical"},
                    {StandardCursor::Arrow, "arrow"}};
    for (const auto& s : standard) {
        const Hcursor cursor = LoadStandardCursor(s.cursor);
        ASSERT_NE(cursor, nullptr);
        // A repeated load has to give the same handle, not a second cursor.
        EXPECT_EQ(cursor, LoadStandardCursor(s.cursor));
        // Set through one dialog and read through the other, which shows that the cursor belongs
        // to the class.
        SetClassCursor(a.GetSafeHwnd(), cursor);
        EXPECT_EQ(CursorNameOf(b.GetSafeHwnd()), s.name);
    }

    char path[] = "/tmp/zub_cursor_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The empty file that mkstemp leaves is enough, as the loader is given the path and not the
    // descriptor.
    close(fd);
    const Hcursor fromFile = LoadCursorFromFile(path);
    ASSERT_NE(fromFile, nullptr);
    SetClassCursor(b.GetSafeHwnd(), fromFile);
    // A cursor loaded from a file is reported under its path.
    EXPECT_EQ(CursorNameOf(a.GetSafeHwnd()), path);
    EXPECT_EQ(CursorNameOf(host.Get()), "arrow");
    std::remove(path);
    // Puts the shared class back on the arrow in place of the cursor whose file has just been
    // removed.
    SetClassCursor(a.GetSafeHwnd(), LoadStandardCursor(StandardCursor::Arrow));
    EXPECT_EQ(ZubHeadless_GetCursorName(nullptr, nullptr, 0), -1);
}

// What the responder saw, copied into strings of its own so that it can be checked after the call
// returns. hideReadOnly starts at -1, so a 1 can only have come from a request.
struct FileRecord {
    void* owner = nullptr;
    std::string filter, extension, initial;
    int hideReadOnly = -1;
    const char* answer = nullptr;  // null: cancel
};

// Runs during GetOpenFileName, with the FileRecord given at registration as its context. It
// returns 0 to cancel and leaves path alone, or writes the answer, cut to size if need be, and
// returns 1.
int AnswerFileDialog(void* context, const ZubHeadlessOpenFileRequest* request, char* path, int size) {
    auto* record = static_cast<FileRecord*>(context);
    record->owner = request->owner;
    record->filter = request->filter;
    record->extension = request->defaultExtension;
    record->initial = request->initialName;
    record->hideReadOnly = request->hideReadOnly;
    if (!record->answer) return 0;
    std::snprintf(path, static_cast<size_t>(size), "%s", record->answer);
    return 1;
}

TEST_F(SystemTest, TheOpenFileResponderGetsTheRequest) {
    HostWindow host;
    const OpenFileRequest request{"Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||", "avi", "*.avi",
                                  true};
    std::string path = "unchanged";
    EXPECT_FALSE(GetOpenFileName(host.Handle(), request, &path)) << "no responder: cancelled";

    FileRecord record;
    ZubHeadless_SetOpenFileResponder(AnswerFileDialog, &record);
    // The answer is still null, so the responder records the request and cancels; path must then
    // keep its old value.
    EXPECT_FALSE(GetOpenFileName(host.Handle(), request, &path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(record.owner, host.Get());
    EXPECT_EQ(record.filter, "Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||");
    EXPECT_EQ(record.extension, "avi");
    EXPECT_EQ(record.initial, "*.avi");
    EXPECT_EQ(record.hideReadOnly, 1);

    record.answer = "/videos/room.avi";
    EXPECT_TRUE(GetOpenFileName(host.Handle(), request, &path));
    EXPECT_EQ(path, "/videos/room.avi");
}

TEST_F(SystemTest, ModulesThatAreMissingDoNotLoad) {
    EXPECT_EQ(LoadModuleBesideComponent("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(LoadModuleBesideComponent("../libc.so.6"), nullptr);
    // A failed load gives a null module, and looking up a name in it gives null too.
    EXPECT_EQ(GetProcAddress(nullptr, "ZubDDraw_Create"), nullptr);
}

}  // namespace
}  // namespace zub::platform::test
