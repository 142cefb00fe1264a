// Runs that must not destroy what they read nor replace a file unasked: each
// case checks the bytes of the files that were there before.
#include <gtest/gtest.h>
#include <synthcam/synthetic_camera.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace zub::cli {
namespace {

namespace fs = std::filesystem;
using test::Result;
using test::ScratchFolder;
using test::Slurp;

// Runs the command-line program in a scratch folder and compares the files' bytes before and
// after, so that a damaged input or a file replaced unasked shows up. Each table row names the
// arguments, the expected exit code and error, and the files allowed to change. The fixture writes
// the common inputs, prepare adds a row's links or copies, and only then is the first snapshot
// taken, so those files are guarded too. A separate test makes writes fail through a file size
// limit and checks that no output stays behind.
struct SafetyCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;  // links and files beside clip.mkv and still.png
    std::string args;
    int code;
    const char* message;                // part of the error; empty when the run succeeds
    std::vector<std::string> replaced;  // files that may change; every other file keeps its bytes
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name in its
// messages.
void PrintTo(const SafetyCase& c, std::ostream* out) { *out << c.name; }

class CommandLineKeepsData : public testing::TestWithParam<SafetyCase> {
protected:
    // Every case starts from the same four entries: a clip of 3 frames, a still, a text file in
    // the place of an earlier output, and an empty folder. The folder serves for spelling a path
    // another way, as in sub/../clip.mkv, and as an output that has to be refused.
    void SetUp() override {
        const synth::CameraParams camera = test::CameraAt(320, 240, 120, 160, 110);
        test::WriteCameraFrames(m_folder / "clip.mkv", camera, 3);
        test::WriteCameraFrames(m_folder / "still.png", camera, 1);
        std::ofstream(m_folder / "old.mkv") << "an earlier result\n";
        fs::create_directory(m_folder / "sub");
    }

    // Every file of the folder and its bytes, links by their target.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> files;
        // Text files are left out because the program's captured output, such as stdout.txt, lands
        // in this same folder and differs from run to run. is_regular_file follows symbolic links,
        // so a link is listed under its own name with its target's bytes. The iterator does not
        // descend, so the contents of sub are not compared.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / ""))
            if (entry.is_regular_file() && entry.path().filename().string().find(".txt") == std::string::npos)
                files[entry.path().filename()] = Slurp(entry.path());
        return files;
    }

    ScratchFolder m_folder{"zubfisheye-safety-test"};
};

TEST_P(CommandLineKeepsData, InputsAndUnnamedFilesKeepTheirBytes) {
    const SafetyCase& c = GetParam();
    const std::string folder = m_folder / "";
    // A row with nullptr makes an empty std::function, which tests false here; calling it would
    // throw.
    if (c.prepare) c.prepare(folder);
    const std::map<std::string, std::string> before = Contents();

    const Result result = test::RunProgram(folder, c.args);
    EXPECT_EQ(result.code, c.code) << result.err;
    // An empty message skips both checks, so successful rows may print what they like. Otherwise
    // the error has to contain the text and be exactly one line.
    if (*c.message) {
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    const std::map<std::string, std::string> after = Contents();
    for (const auto& [name, bytes] : before) {
        // An assertion rather than an expectation: it ends the test before at() below would throw
        // for the missing name.
        ASSERT_TRUE(after.count(name)) << name << " is gone";
        const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
        // Works both ways: a file listed in replaced must differ and any other must be equal. For
        // OverwriteReplacesOnlyTheOutput, old.mkv has to lose its text while clip.mkv and
        // still.png keep their bytes.
        EXPECT_EQ(after.at(name) == bytes, !replaced) << name;
    }
    // A refused or failed run leaves no new file behind.
    if (c.code != 0) {
        // Asked only of runs that end with an error, since a successful run may create its output.
        for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " was left";
    }
}

// A hard link needs full paths for both names, as they are resolved from the test's working
// directory. A symbolic link stores its target as text and resolves it from the folder the link is
// in, so the bare name is right there.
void Link(const std::string& folder, const char* target, const char* name, bool hard) {
    if (hard)
        fs::create_hard_link(folder + "/" + target, folder + "/" + name);
    else
        fs::create_symlink(target, folder + "/" + name);
}

// Most refusals carry -y, to show that permission to overwrite does not extend to an input. Series
// are numbered from 1, so --frames 8 with shot%04d.png reaches shot0007.png, the input, only at
// its seventh picture, and p%02d.mkv meets the link p02.mkv at the clip's second frame. Patterns
// are in single quotes because the arguments pass through a shell, which the last row also uses
// for its pipe.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineKeepsData,
    testing::Values(
        SafetyCase{"OutputIsTheInput", nullptr, "-i clip.mkv -o clip.mkv", 4, "is the input", {}},
        SafetyCase{"OutputIsTheInputEvenWithOverwrite", nullptr, "-i clip.mkv -o clip.mkv -y", 4, "is the input", {}},
        SafetyCase{
            "OutputIsTheInputByAnotherPath", nullptr, "-i clip.mkv -o sub/../clip.mkv -y", 4, "is the input", {}},
        SafetyCase{"OutputIsAHardLinkOfTheInput",
                   [](const std::string& f) { Link(f, "clip.mkv", "hard.mkv", true); },
                   "-i clip.mkv -o hard.mkv -y",
                   4,
                   "is the input",
                   {}},
        SafetyCase{"InputIsASymbolicLinkOfTheOutput",
                   [](const std::string& f) { Link(f, "clip.mkv", "link.mkv", false); },
                   "-i link.mkv -o clip.mkv -y",
                   4,
                   "is the input",
                   {}},
        SafetyCase{
            "PanoramaIsTheInput", nullptr, "-i clip.mkv -o new.mkv --panorama clip.mkv -y", 4, "is the input", {}},
        SafetyCase{"StillIsItsOwnOutput", nullptr, "-i still.png -o still.png -y", 4, "is the input", {}},
        SafetyCase{"SeriesHoldsTheInput",
                   [](const std::string& f) { fs::copy_file(f + "/still.png", f + "/shot0007.png"); },
                   "-i shot0007.png --frames 8 -o 'shot%04d.png' -y",
                   4,
                   "is the input",
                   {}},
        SafetyCase{"ExistingOutputWithoutOverwrite",
                   nullptr,
                   "-i clip.mkv -o old.mkv",
                   4,
                   "old.mkv exists; give -y to overwrite it",
                   {}},
        SafetyCase{"ExistingPanoramaWithoutOverwrite",
                   nullptr,
                   "-i clip.mkv -o new.mkv --panorama old.mkv",
                   4,
                   "old.mkv exists",
                   {}},
        SafetyCase{"ExistingSeriesWithoutOverwrite",
                   [](const std::string& f) { fs::copy_file(f + "/still.png", f + "/out001.png"); },
                   "-i clip.mkv -o 'out%03d.png'",
                   4,
                   "out001.png exists",
                   {}},
        SafetyCase{"SameOutputTwice", nullptr, "-i clip.mkv -o x.png --panorama x.png", 4, "are the same file", {}},
        SafetyCase{"SameOutputTwiceByAnotherPath",
                   nullptr,
                   "-i clip.mkv -o x.png --panorama ./sub/../x.png -y",
                   4,
                   "are the same file",
                   {}},
        SafetyCase{
            "BadCircleTouchesNoOutput", nullptr, "-i clip.mkv --circle 5000,5000,10 -o old.mkv -y", 2, "outside", {}},
        SafetyCase{"FailedRunRemovesTheOutputItCreated",
                   nullptr,
                   "-i clip.mkv --size 160x120 -o new.mkv --panorama sub/missing/p.mkv",
                   4,
                   "cannot write sub/missing/p.mkv",
                   {}},
        SafetyCase{
            "OverwriteReplacesOnlyTheOutput", nullptr, "-i clip.mkv --size 160x120 -o old.mkv -y", 0, "", {"old.mkv"}},
        SafetyCase{"StandardOutputIsNoFile", nullptr, "-i clip.mkv --size 160x120 -o - -f nut", 0, "", {}},
        SafetyCase{"SeriesReachesTheInputThroughAHardLink",
                   [](const std::string& f) { Link(f, "still.png", "shot001.png", true); },
                   "-i still.png --frames 3 -o 'sub/../shot%03d.png' -y",
                   4,
                   "is the input",
                   {}},
        SafetyCase{"PanoramaSeriesReachesTheInputThroughASymbolicLink",
                   [](const std::string& f) { Link(f, "clip.mkv", "p02.mkv", false); },
                   "-i clip.mkv -o new.mkv --panorama 'p%02d.mkv' -y",
                   4,
                   "is the input",
                   {}},
        SafetyCase{"SeriesNumberTooWide", nullptr, "-i clip.mkv -o 'x%99999999999d.png' -y", 4, "more than 64 digits",
                   {}},
        SafetyCase{"FolderAsOutput", nullptr, "-i clip.mkv -o sub -y", 4, "sub is a folder", {}},
        // The run's own stderr is the terminal's here: the reader of the pipe stops early.
        SafetyCase{"ClosedPipeLeavesNoPanorama", nullptr,
                   "-i clip.mkv --size 160x120 -o - -f nut --panorama p.png 2>/dev/null | head -c 100", 0, "", {}}),
    [](const testing::TestParamInfo<SafetyCase>& info) { return std::string(info.param.name); });

// Killed by nothing: past the file size limit the write fails, and the run
// takes back what it began, a series' pictures too.
TEST(CommandLineFileSizeLimit, FailsWithoutLeavingHalfWrittenFiles) {
    // One folder serves all three outputs, so each round also relies on the one before having
    // removed its files.
    const ScratchFolder folder{"zubfisheye-size-limit-test"};
    for (const char* output : {"big.mkv", "big.y4m", "'shot%03d.png'"}) {
        SCOPED_TRACE(output);
        // ulimit acts on the shell that runs it and on its children, so the limit holds for the
        // program but not for the test process. The single quotes around the folder, the program
        // and the series pattern survive inside the double quotes added below and are read by the
        // inner shell.
        const std::string command = "cd '" + std::string(folder / "") + "' && ulimit -f 64 && '" ZUBFISHEYE_CLI
                                    "' --camera 640x480 --frames 40 -o " + output + " 2> stderr.txt";
        const int status = std::system(("sh -c \"" + command + "\"").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // By default a write past the limit raises SIGXFSZ, which kills the process. The shell
        // would report that as 128 plus the signal number, so 4 shows that the program outlived
        // the failed write and ended by itself.
        EXPECT_EQ(WEXITSTATUS(status), 4);
        EXPECT_NE(Slurp(folder / "stderr.txt").find("cannot write"), std::string::npos) << Slurp(folder / "stderr.txt");
        // Only the redirected error text may remain, and each round overwrites it.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / ""))
            EXPECT_EQ(entry.path().filename(), "stderr.txt") << "left behind";
    }
}

}  // namespace
}  // namespace zub::cli
