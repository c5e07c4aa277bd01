/*
 * A fixture for tests that start the game as a separate process: a randomly named folder is made
 * under the system's temporary directory, scripts are written into it, runs keep their data there,
 * and the destructor deletes it all. Runs within one test share that data, so a later run sees
 * what an earlier one saved, while another test gets its own folder.
 */
#pragma once
// Runs the quillmoss executable in a private folder (its data folder is <folder>/data) and gives
// back its exit code and output.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include "tests/support/CommandRun.h"

struct QuillmossRun : ::testing::Test {
    struct Result {
        int exitCode = -1;
        std::string output;  // stdout and stderr together
    };

    std::filesystem::path folder;

    QuillmossRun()
    {
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("qm-runner-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
    }
    ~QuillmossRun() override
    {
        // The error_code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a run opens the path.
        std::ofstream(path) << text;
        return path.string();
    }

    Result Run(const std::string& arguments)
    {
        const std::string command = std::string(QM_EXE) + " --content " + QM_CONTENT + " --data-dir " +
                                    (folder / "data").string() + " " + arguments + " 2>&1";
        const CommandResult run = RunCommand(command);
        return Result{run.exitCode, run.output};
    }
};
