// Helpers of the command-line host's tests: a scratch folder, pictures, and
// reading back what was written.
#ifndef ZUB_TESTS_TOOLS_CLI_TEST_SUPPORT_H
#define ZUB_TESTS_TOOLS_CLI_TEST_SUPPORT_H

#include <synthcam/synthetic_camera.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "media_reader.h"
#include "media_writer.h"
#include "source_frame.h"

namespace zub::cli::test {

// A fresh folder, removed with everything in it at the end of the scope.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& file) const { return (m_path / file).string(); }

private:
    std::filesystem::path m_path;
};

// Pseudo-random bytes, different for every seed.
inline std::vector<uint8_t> NoisePicture(int width, int height, uint32_t seed) {
    std::vector<uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : picture) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return picture;
}

// The synthetic camera with its circle at (row, col) in a width x height frame.
inline synth::CameraParams CameraAt(int width, int height, int row, int col, int radius, int noise = 0) {
    return {width, height, row, col, radius, noise};
}

// The camera's first frames written to a file, 30 a second.
inline void WriteCameraFrames(const std::string& path, const synth::CameraParams& params, int frames) {
    const synth::SyntheticCamera camera(params);
    MediaWriter writer(path, "", params.width, params.height, {30, 1});
    for (int i = 0; i < frames; ++i) writer.Write(camera.RgbFrame(i).data());
    writer.Finish();
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> frames;  // host layout: bottom-up, blue, green, red
};

inline Decoded DecodeAll(const std::string& path) {
    MediaReader reader(path);
    Decoded decoded{reader.Width(), reader.Height(), {}};
    std::vector<uint8_t> frame(SourceFrame::MaxBytes(reader.Width(), reader.Height())), made;
    const Frame picture(av_frame_alloc());
    FrameSlot slot{frame.data(), picture.get(), std::nullopt};
    while (reader.Read(slot)) {
        const uint8_t* host = slot.Frame(reader.Width(), reader.Height()).HostFrame(made);
        decoded.frames.emplace_back(host, host + frame.size());
    }
    return decoded;
}

// The whole content of a file; empty when there is none.
inline std::string Slurp(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs zubfisheye with the arguments (shell words, redirections allowed) in
// the folder; its standard output and error are kept in stdout.txt and
// stderr.txt there.
inline Result RunProgram(const std::string& folder, const std::string& args) {
    const std::string command = "cd '" + folder + "' && '" ZUBFISHEYE_CLI "' " + args + " > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(folder + "/stdout.txt"), Slurp(folder + "/stderr.txt")};
}

// The length of a video as its container states it, in seconds.
inline double DurationSeconds(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
    const InputFormat owner(format);
    if (avformat_find_stream_info(format, nullptr) < 0 || format->duration == AV_NOPTS_VALUE) return -1;
    return format->duration / static_cast<double>(AV_TIME_BASE);
}

}  // namespace zub::cli::test

#endif
