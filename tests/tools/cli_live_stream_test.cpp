// zubfisheye on a live stream: a local ffmpeg sends a clip as MPEG-TS over
// TCP on 127.0.0.1, the way a network camera would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_test_support.h"

namespace zub::cli {
namespace {

using test::DecodeAll;
using test::ScratchFolder;

constexpr int kClipFrames = 8;

// A port nobody listens on now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// Whether some socket of this machine listens on the port.
bool Listening(int port) {
    char local[16];
    std::snprintf(local, sizeof local, ":%04X", port);
    std::ifstream table("/proc/net/tcp");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string slot, address, remote, state;
        fields >> slot >> address >> remote >> state;
        if (address.size() > 5 && address.compare(address.size() - 5, 5, local) == 0 && state == "0A") return true;
    }
    return false;
}

// The bytes of the files a run is still writing in the folder, under their
// temporary names.
std::uintmax_t WrittenBytes(const std::string& folder) {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(".zubfisheye-", 0) == 0) bytes += entry.file_size(error);
    return bytes;
}

// Waits, a bounded while, for a condition of another process.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1200; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// Starts a program with its standard output and error in files.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LiveStream : public testing::Test {
protected:
    void SetUp() override {
        test::WriteCameraFrames(m_folder / "clip.mkv", test::CameraAt(320, 240, 118, 165, 110), kClipFrames);
    }
    void TearDown() override {
        if (m_sender > 0) {
            kill(m_sender, SIGTERM);
            ExitCode(m_sender);
        }
    }

    // ffmpeg sends the clip (looped when asked, at its own pace then) and
    // gives up when nobody connects within 30 seconds. Returns the stream's URL.
    std::string StartSender(bool endless) {
        const int port = FreePort();
        std::vector<std::string> args = {"ffmpeg", "-v", "error", "-nostdin"};
        if (endless) args.insert(args.end(), {"-re", "-stream_loop", "-1"});
        args.insert(args.end(),
                    {"-i", m_folder / "clip.mkv", "-t", "60", "-c:v", "mpeg2video", "-q:v", "2", "-f", "mpegts",
                     "tcp://127.0.0.1:" + std::to_string(port) + "?listen=1&listen_timeout=30000"});
        m_sender = Spawn(args, m_folder / "sender.out", m_folder / "sender.err");
        EXPECT_TRUE(Eventually([&] { return Listening(port); }))
            << "ffmpeg does not listen: " << test::Slurp(m_folder / "sender.err");
        // The host gives up a stream silent for 20 seconds.
        return "tcp://127.0.0.1:" + std::to_string(port) + "?timeout=20000000";
    }

    ScratchFolder m_folder{"zubfisheye-live-test"};
    pid_t m_sender = -1;
};

TEST_F(LiveStream, IsReadToItsEnd) {
    const std::string url = StartSender(false);
    const test::Result result = test::RunProgram(m_folder / "", "-i '" + url + "' --size 320x240 -o live.mkv");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "circle: 118,165,110\n");
    const test::Decoded decoded = DecodeAll(m_folder / "live.mkv");
    EXPECT_EQ(static_cast<int>(decoded.frames.size()), kClipFrames);
}

TEST_F(LiveStream, InterruptFinishesTheOutputCleanly) {
    const std::string url = StartSender(true);
    const std::string output = m_folder / "live.mkv";
    const pid_t host = Spawn({ZUBFISHEYE_CLI, "-i", url, "--size", "320x240", "-o", output}, m_folder / "host.out",
                             m_folder / "host.err");
    // Frames are being written once the file outgrows its header; until it
    // is complete it has a temporary name. A Matroska file cut off before its
    // end states no duration.
    const bool writing = Eventually([&] { return WrittenBytes(m_folder / "") > 256 * 1024; });
    EXPECT_FALSE(std::filesystem::exists(output));
    kill(host, SIGINT);
    ASSERT_TRUE(writing) << test::Slurp(m_folder / "host.err");
    // Told apart from a finished run, as ffmpeg tells it.
    ASSERT_EQ(ExitCode(host), 255) << test::Slurp(m_folder / "host.err");
    EXPECT_EQ(test::Slurp(m_folder / "host.err"), "");
    const test::Decoded decoded = DecodeAll(output);
    EXPECT_GE(decoded.frames.size(), 2u);
    EXPECT_NEAR(test::DurationSeconds(output), decoded.frames.size() / 30.0, 0.002);
    EXPECT_EQ(WrittenBytes(m_folder / ""), 0u) << "a temporary file is left";
}

// Killed while it writes, by a signal no program can catch: the file it
// would have replaced keeps its bytes, and nothing stands under its name
// but that file.
TEST(KilledRun, LeavesTheFileItWouldReplaceWhole) {
    const ScratchFolder folder{"zubfisheye-killed-test"};
    const std::string output = folder / "old.mkv";
    std::ofstream(output) << "an older recording\n";
    const pid_t host = Spawn({ZUBFISHEYE_CLI, "--camera", "640x480", "--frames", "100000", "-y", "-o", output},
                             folder / "host.out", folder / "host.err");
    const bool writing = Eventually([&] { return WrittenBytes(folder / "") > 256 * 1024; });
    kill(host, SIGKILL);
    ExitCode(host);
    ASSERT_TRUE(writing) << test::Slurp(folder / "host.err");
    EXPECT_EQ(test::Slurp(output), "an older recording\n");
}

// A stream that connects and then says nothing gives up at -timeout, as an
// input that cannot be read.
TEST(SilentStream, GivesUpAtTheTimeout) {
    // Listens and never answers: the connection is made, nothing comes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const ScratchFolder folder{"zubfisheye-silent-test"};
    const std::string url = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const pid_t host = Spawn({ZUBFISHEYE_CLI, "-timeout", "300000", "-i", url, "-o", folder / "never.mkv"},
                             folder / "host.out", folder / "host.err");
    int status = 0;
    const bool ended = Eventually([&] { return waitpid(host, &status, WNOHANG) == host; });
    if (!ended) {
        kill(host, SIGKILL);
        waitpid(host, &status, 0);
    }
    close(listener);
    ASSERT_TRUE(ended) << "still waiting on the silent stream";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << test::Slurp(folder / "host.err");
    EXPECT_FALSE(std::filesystem::exists(folder / "never.mkv"));
}

}  // namespace
}  // namespace zub::cli
