/*
 * Runs real programs through runOutsideProgram and checks what its result reports: whether the
 * program started, its exit code, its two outputs and whether the time limit ended it. Most
 * programs are small shell scripts made by shell, which wraps them with programOf. Each test
 * changes just the setting it is about, such as the environment, the folder, the time limit or the
 * output limit. The last test checks how outputLines splits a gathered output.
 */
#include "recognition/outside_program.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillane {
namespace {

using namespace std::chrono_literals;

// Fills in the arguments alone, the first being the program to run; everything else keeps its
// default until a test sets it.
OutsideProgram programOf(std::vector<std::string> arguments)
{
    OutsideProgram program;
    program.arguments = std::move(arguments);
    return program;
}

OutsideProgram shell(const std::string& script)
{
    // The test writes its programs as shell scripts; the runner itself never
    // goes through a shell.
    return programOf({"/bin/sh", "-c", script});
}

TEST(OutsideProgram, GathersOutputAndErrorsApartWithTheExitCode)
{
    const OutsideProgramRun run = runOutsideProgram(shell("echo out; echo err >&2; exit 3"));
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.standardOutput, "out\n");
    EXPECT_EQ(run.standardError, "err\n");
}

TEST(OutsideProgram, ArgumentsReachTheProgramAsTheyAre)
{
    // Blanks, quotes and shell characters stay inside their argument.
    const std::vector<std::string> arguments = {"/bin/echo", "a b", "$(touch x)", "\"q\"; ls", "*"};
    // echo joins its arguments with single blanks. Had a shell read them, "*" would have become
    // file names and "; ls" a second command.
    const OutsideProgramRun run = runOutsideProgram(programOf(arguments));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, "a b $(touch x) \"q\"; ls *\n");
}

TEST(OutsideProgram, EnvironmentEntriesReplaceTheirNamesake)
{
    ::setenv("QZ_RUNNER_PROBE", "outer", 1);
    OutsideProgram program = shell("echo \"$QZ_RUNNER_PROBE\"");
    EXPECT_EQ(runOutsideProgram(program).standardOutput, "outer\n");
    // The variable is still "outer" in the test's own process, so "inner" can only come from this
    // entry.
    program.environment = {"QZ_RUNNER_PROBE=inner"};
    EXPECT_EQ(runOutsideProgram(program).standardOutput, "inner\n");
    ::unsetenv("QZ_RUNNER_PROBE");
}

TEST(OutsideProgram, RunsInItsFolderWithNoInput)
{
    qztest::TempFolder folder;
    // cat copies its input until the end, so "done" directly after the folder shows that the input
    // was empty from the start.
    OutsideProgram program = shell("pwd; cat; echo done");
    program.workingFolder = folder.path().string();
    const OutsideProgramRun run = runOutsideProgram(program);
    EXPECT_EQ(run.exitCode, 0);
    // The temporary folder may be reached through a symbolic link, while pwd can print the
    // resolved path; canonical resolves the expected one too.
    EXPECT_EQ(run.standardOutput, std::filesystem::canonical(folder.path()).string() + "\ndone\n");
}

TEST(OutsideProgram, AProgramThatCannotStartFails)
{
    // In turn: no arguments at all, an empty program name, a path that does not exist, and a bare
    // name that no search finds.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {""}, {"/nonexistent/latex", "x"}, {"no-such-program-quillane"}}) {
        const OutsideProgramRun run = runOutsideProgram(programOf(arguments));
        EXPECT_FALSE(run.started);
        EXPECT_FALSE(run.succeeded());
        EXPECT_FALSE(run.startError.empty());
    }
}

TEST(OutsideProgram, AHungProgramAndWhatItStartedAreKilledAtTheLimit)
{
    // It closes its outputs first, so only the limit ends the wait.
    OutsideProgram program = shell("sleep 30 >/dev/null 2>&1 & exec >&- 2>&-; sleep 30");
    program.timeLimit = 300ms;
    const OutsideProgramRun run = runOutsideProgram(program);
    EXPECT_TRUE(run.timedOut);
    EXPECT_FALSE(run.succeeded());
    // This one keeps its outputs open and writes nothing, so the limit must also end a wait for
    // output.
    OutsideProgram waiting = shell("sleep 30");
    waiting.timeLimit = 200ms;
    EXPECT_TRUE(runOutsideProgram(waiting).timedOut);
}

TEST(OutsideProgram, KeepsOnlyTheEndOfALongOutput)
{
    // The loop writes far more than 64 bytes, so the front has to be dropped; the final "last" and
    // its line end are the five bytes checked below.
    OutsideProgram program = shell("i=0; while [ $i -lt 2000 ]; do echo line$i; i=$((i+1)); done; echo last");
    program.outputLimit = 64;
    const OutsideProgramRun run = runOutsideProgram(program);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput.size(), 64u);
    EXPECT_EQ(run.standardOutput.substr(run.standardOutput.size() - 5), "last\n");
}

TEST(OutsideProgram, OutputLinesDropLineEndsAndEmptyLines)
{
    // The "\r" goes with its line end, the empty line between a and b vanishes, and c counts
    // although no line end follows it.
    EXPECT_EQ(outputLines("a\r\n\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(outputLines("").empty());
}

} // namespace
} // namespace quillane
