// FisheyeHost.exe: the ZubFisheye demo host.
//   FisheyeHost.exe              frames of the synthetic camera
//   FisheyeHost.exe FILE.bmp     a 24-bit bitmap as every frame
//   FisheyeHost.exe FILE.avi     a video file, looping
#include <windows.h>

#include <string>

#include "align_store.h"
#include "host_app.h"

namespace {

// The command line after the program's name, without surrounding quotes.
std::string FileArgument(const char* commandLine) {
    std::string path = commandLine != nullptr ? commandLine : "";
    const auto first = path.find_first_not_of(' '), last = path.find_last_not_of(' ');
    path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

int Fail(const std::string& message) {
    ::MessageBoxA(nullptr, message.c_str(), "ZubFisheye demo host", MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int showCommand) {
    std::string error;
    auto source = zub::host::OpenFrameSource(FileArgument(commandLine), error);
    if (!source) return Fail(error);
    zub::host::HostApp app(std::move(source), zub::host::AlignRecordPath());
    if (!app.Open(showCommand, error)) return Fail(error);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
