#pragma once
// What a tool told to write a file must do with every kind of path it is given:
// a symlink is written through to its target, a private file stays private, a
// FIFO or device is written directly and stays what it was, a full disk is
// reported in plain words, and after an error the old file is still there,
// with no temporary file beside it. Both tools that write games share it.

#include "testing/ChildRun.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testkit {

struct OutputTool {
    std::string program;
    // The arguments that write the games of `inputs` to `output`.
    std::function<std::vector<std::string>(const std::vector<std::string>& inputs, const std::string& output)> args;
    // The inputs, among `input` and a missing file, that make it fail, and its status on any failure.
    std::function<std::vector<std::string>(const std::string& input, const std::string& missing)> failingInputs;
    int failureStatus = 2;
};

inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline void expectEveryOutputPathKeepsTheUsersBytes(const OutputTool& tool, const std::string& input)
{
    TempFolder folder;
    const auto at = [&](const char* name) { return (folder.path() / name).string(); };
    const auto write = [&](const std::vector<std::string>& inputs, const std::string& output) {
        return runChild(tool.program, tool.args(inputs, output));
    };

    const ChildRun plainRun = write({input}, at("plain.pgn"));
    ASSERT_EQ(plainRun.status, 0) << plainRun.err;
    const std::string expected = readWholeFile(at("plain.pgn"));
    ASSERT_FALSE(expected.empty());

    {
        SCOPED_TRACE("a symlink is written through to its target and stays a link");
        folder.write("target.pgn", "old");
        std::filesystem::create_symlink("target.pgn", at("link.pgn"));
        EXPECT_EQ(write({input}, at("link.pgn")).status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(at("link.pgn")));
        EXPECT_EQ(readWholeFile(at("target.pgn")), expected);
    }
    {
        SCOPED_TRACE("a private file keeps its mode");
        folder.write("private.pgn", "old");
        ::chmod(at("private.pgn").c_str(), 0600);
        EXPECT_EQ(write({input}, at("private.pgn")).status, 0);
        struct stat info {};
        ::stat(at("private.pgn").c_str(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(readWholeFile(at("private.pgn")), expected);
    }
    {
        SCOPED_TRACE("a FIFO is written directly and stays a FIFO");
        ::mkfifo(at("pipe").c_str(), 0600);
        std::string received;
        std::thread reader([&] { received = readWholeFile(at("pipe")); });
        const ChildRun run = write({input}, at("pipe"));
        reader.join();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_fifo(at("pipe")));
        EXPECT_EQ(received, expected);
    }
    {
        SCOPED_TRACE("a device is written directly and stays a device");
        const ChildRun run = write({input}, "/dev/null");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    }
    {
        SCOPED_TRACE("a full disk is said in plain words");
        const ChildRun run = write({input}, "/dev/full");
        EXPECT_EQ(run.status, tool.failureStatus);
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
    {
        SCOPED_TRACE("after an error the old file is kept and no temporary file is left");
        folder.write("kept.pgn", "old");
        const std::vector<std::string> before = filesIn(folder.path());
        const ChildRun run = write(tool.failingInputs(input, at("missing.pgn")), at("kept.pgn"));
        EXPECT_EQ(run.status, tool.failureStatus) << run.err;
        EXPECT_EQ(readWholeFile(at("kept.pgn")), "old");
        EXPECT_EQ(filesIn(folder.path()), before);
    }
}

}  // namespace testkit
