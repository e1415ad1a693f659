// The real velmora-solve as a process of its own: its streams, exit codes and signals as a
// shell or another program sees them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solve_vectors.h"

// Spawns the built program once per case and compares what it wrote and how it ended with fixed
// texts or with the rows of the solve table. Child carries both the set-up and the results: a test
// fills in its fields, Start spawns the process, and Wait ends its input, collects its status and
// reads its files back. Solve does all of that in one call when the input is a plain text. Tests
// that must act while the process lives call Start and Wait themselves and use the pipe
// descriptors in between. Standard error goes to a scratch file, and so does standard output by
// default, so the child cannot stall on a full pipe that nobody drains.
extern char** environ;

namespace velmora::cli {
namespace {

using testing::SolveVector;

// The process id keeps test processes that run at the same time out of each other's files. Within
// one process the caller's name has to be unique, which Start ensures with a counter.
std::string Scratch(const std::string& name) {
  return ::testing::TempDir() + "velmora-solve-" + std::to_string(getpid()) + "-" + name;
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before a child can open it. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
// A file that does not exist reads as an empty string. Wait relies on this when standard output
// was not sent to outFile.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How the child's standard streams are set up, and what came of its run.
struct Child {
  enum class Input { File, Pipe, Terminal };
  enum class Output { File, Closed, Pipe };
  std::vector<std::string> arguments;
  std::string input;       // the standard input's file, for Input::File
  std::string appendTo;    // the standard output appends to this file, for Output::File
  std::string readFrom;    // the standard input reads this file instead of `input`, for Input::File
  Input inputKind = Input::File;
  Output outputKind = Output::File;
  std::vector<std::string> environment;  // NAME=value, over the test's own with LC_ALL=C

  pid_t pid = -1;
  int inputPipe = -1;   // the write end, for Input::Pipe; the terminal's master side, for Input::Terminal
  int outputPipe = -1;  // the read end, for Output::Pipe
  std::string outFile, errFile;

  // Only one of these two is set: a child ended by a signal leaves exitCode at -1, and one that
  // exited leaves signal at 0, so a test that expects the other ending fails.
  int exitCode = -1;  // when it exited
  int signal = 0;     // when a signal ended it
  std::string out, err;
  // The peak for this child, taken from its own wait4 record; Linux counts ru_maxrss in KiB.
  long maxResidentKiB = 0;

  // Opens the child's streams in the parent, then has posix_spawn copy them onto descriptors 0, 1
  // and 2. The fields must be filled in before the call. It returns void because the ASSERT_
  // macros leave the function with a plain return.
  void Start() {
    // Shared by all Child objects, so the first child uses 1.in, 1.out and 1.err, the second 2.in
    // and so on, even while both exist.
    static int count = 0;
    const std::string tag = std::to_string(++count);
    outFile = Scratch(tag + ".out"), errFile = Scratch(tag + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int childInput = -1, childOutput = -1;
    if (inputKind == Input::File && !readFrom.empty()) {
      childInput = open(readFrom.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (inputKind == Input::File) {
      const std::string inFile = Scratch(tag + ".in");
      WriteFile(inFile, input);
      childInput = open(inFile.c_str(), O_RDONLY | O_CLOEXEC);
      // The open descriptor keeps the contents readable after the name is gone, so the input file
      // needs no cleaning up later.
      unlink(inFile.c_str());
    } else if (inputKind == Input::Pipe) {
      int ends[2];
      // Close-on-exec matters here: a child that inherited the write end of its own input pipe
      // would never see the end of its input.
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
      childInput = ends[0], inputPipe = ends[1];
    } else {
      // O_NOCTTY stops the new terminal from becoming the test's controlling terminal. The other
      // side can be opened only once the master has been granted and unlocked, hence the order of
      // the next calls.
      inputPipe = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(inputPipe, 0);
      ASSERT_EQ(grantpt(inputPipe), 0);
      ASSERT_EQ(unlockpt(inputPipe), 0);
      childInput = open(ptsname(inputPipe), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(childInput, 0);
    }
    // The copy made by dup2 does not carry the close-on-exec flag, so descriptor 0 survives into
    // the program while the original is closed there. The same holds for 1 and 2 below.
    posix_spawn_file_actions_adddup2(&actions, childInput, 0);
    if (outputKind == Output::File) {
      // The appending open has no O_CREAT, so the file named by appendTo must exist before Start.
      childOutput = appendTo.empty() ? open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                                     : open(appendTo.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      posix_spawn_file_actions_adddup2(&actions, childOutput, 1);
    } else if (outputKind == Output::Pipe) {
      int ends[2];
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
      outputPipe = ends[0], childOutput = ends[1];
      posix_spawn_file_actions_adddup2(&actions, childOutput, 1);
    } else {
      // The program starts with no descriptor 1 at all, as after >&- in a shell, and its writes
      // there fail with EBADF.
      posix_spawn_file_actions_addclose(&actions, 1);
    }
    const int childError = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_adddup2(&actions, childError, 2);

    std::vector<std::string> argv{VELMORA_SOLVE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp;
    // The machine's locale settings are left out, so that the decimal mark and the system's error
    // texts do not depend on where the tests run.
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (!entry.starts_with("LC_") && !entry.starts_with("LANG=")) envp.emplace_back(entry);
    }
    envp.insert(envp.end(), environment.begin(), environment.end());
    // LC_ALL=C is added only when the test names no LC_ALL of its own. Setting just LOCPATH, for
    // instance, would still run the program in the C locale.
    bool localeGiven = false;
    for (const std::string& e : environment) localeGiven |= e.starts_with("LC_ALL=");
    if (!localeGiven) envp.emplace_back("LC_ALL=C");
    // These pointers refer to the strings' own storage, so argv and envp must not change from here
    // until posix_spawn returns. Both lists end with a null pointer, as exec requires.
    std::vector<char*> argvPointers, envpPointers;
    for (std::string& a : argv) argvPointers.push_back(a.data());
    for (std::string& e : envp) envpPointers.push_back(e.data());
    argvPointers.push_back(nullptr);
    envpPointers.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, VELMORA_SOLVE, &actions, nullptr, argvPointers.data(), envpPointers.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. If the parent kept its copy of the write end of the output
    // pipe, a reader would never see the end of the output; if it kept the read end of the input
    // pipe, a writer would not notice that the child had gone.
    close(childInput);
    if (childOutput >= 0) close(childOutput);
    close(childError);
  }

  // Collects the child and its results. It must follow Start, and be called once, since it reaps
  // the process and deletes its files.
  void Wait() {
    // Comes before wait4, because a child reading from a pipe ends only when the last write end is
    // closed; waiting first would block both. A test that has closed or handed over the descriptor
    // sets it to -1, so that a number the system may have reused is not closed a second time.
    if (inputPipe >= 0) close(inputPipe);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal = WTERMSIG(status);
    maxResidentKiB = usage.ru_maxrss;
    // The read end stays open until the child has ended, so closing it here cannot be what breaks
    // its pipe.
    if (outputPipe >= 0) close(outputPipe);
    // The files are complete only now that the process is gone. With a pipe, a closed output or
    // appendTo, outFile was never created and out stays empty.
    out = ReadFile(outFile), err = ReadFile(errFile);
    unlink(outFile.c_str());
    unlink(errFile.c_str());
  }

  Child& Run() {
    Start();
    Wait();
    return *this;
  }
};

// Standard input is a file here even for the argument form, an empty one by default, so the
// program never gets the terminal the tests were started from.
Child Solve(std::vector<std::string> arguments, std::string input = "") {
  Child child;
  child.arguments = std::move(arguments);
  child.input = std::move(input);
  child.Run();
  return child;
}

// For 1, -3, 2 the discriminant is 9 - 8 = 1 and the roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 =
// 1, larger first. For 1, 0, 1 it is -4, which has no real root and is reported as a fault.
TEST(ProcessTest, TheArgumentFormPrintsRootsOrTheMessageWithItsExitCode) {
  const Child solved = Solve({"1", "-3", "2"});
  EXPECT_EQ(solved.exitCode, 0);
  EXPECT_EQ(solved.out, "2\n1\n");
  EXPECT_EQ(solved.err, "");
  const Child faulted = Solve({"1", "0", "1"});
  EXPECT_EQ(faulted.exitCode, 1);
  EXPECT_EQ(faulted.out, "");
  EXPECT_EQ(faulted.err, "velmora-solve: Invalid floating point operation.\n");
}

TEST(ProcessTest, TheBatchFormReplaysEverySolveRowFromStandardInputAndFromAFile) {
  const std::vector<SolveVector> rows = testing::LoadSolveVectors();
  const std::string input = testing::BatchInput(rows), expected = testing::BatchOutput(rows);
  const Child fromStdin = Solve({}, input);
  // One faulting row is enough for exit code 1, and the table has some. Their messages belong to
  // the output, so standard error stays empty.
  EXPECT_EQ(fromStdin.exitCode, 1);
  EXPECT_EQ(fromStdin.err, "");
  // Compared inside EXPECT_TRUE so that a failure does not print the whole table twice.
  EXPECT_TRUE(fromStdin.out == expected) << "the output differs from the table";

  const std::string file = Scratch("vectors.tsv");
  WriteFile(file, input);
  // The number of jobs must not show in the output: answers come in the order of the lines whether
  // one job or sixteen worked on them.
  for (const std::vector<std::string>& jobs : {std::vector<std::string>{}, {"-j", "4"}, {"--jobs=16"}}) {
    std::vector<std::string> arguments{"--input", file};
    arguments.insert(arguments.end(), jobs.begin(), jobs.end());
    const Child fromFile = Solve(arguments);
    EXPECT_EQ(fromFile.exitCode, 1);
    EXPECT_EQ(fromFile.err, "");
    EXPECT_TRUE(fromFile.out == expected) << "the output differs from the table with " << jobs.size() << " job options";
  }
  unlink(file.c_str());
  const Child parallelFromStdin = Solve({"-j3"}, input);
  EXPECT_TRUE(parallelFromStdin.out == expected) << "the output differs from the table with 3 jobs";
}

TEST(ProcessTest, TheArgumentFormAgreesWithTheBatchForm) {
  const std::vector<SolveVector> rows = testing::LoadSolveVectors();
  // Each row costs two processes, so only a sample is run: with 3000 rows, indices 0, 97, 194 up
  // to 2910, which is 31 rows.
  for (std::size_t i = 0; i < rows.size(); i += 97) {
    const SolveVector& row = rows[i];
    SCOPED_TRACE("numeric.tsv line " + std::to_string(row.line));
    const Child single = Solve({row.a, row.b, row.c});
    const Child batch = Solve({"-"}, row.a + "\t" + row.b + "\t" + row.c + "\n");
    EXPECT_EQ(batch.out, row.BatchLine());
    EXPECT_EQ(single.exitCode, batch.exitCode);
    if (row.solves) {
      EXPECT_EQ(single.out, row.x1 + "\n" + row.x2 + "\n");
    } else {
      EXPECT_EQ(single.err, "velmora-solve: " + row.message + ".\n");
    }
  }
}

TEST(ProcessTest, LinesOfTheWrongShapeAreAnsweredAndNamedOnStandardError) {
  // Four lines: a good one ending in CR LF, an empty one, one with two fields, and a good one
  // without a line end. Bad lines get an answer in their own place, so answer n still belongs to
  // line n, and the last line counts although it is not terminated.
  const Child child = Solve({}, "1\t-3\t2\r\n\r\n1\t2\r\n1\t0\t-4");
  EXPECT_EQ(child.exitCode, 1);
  EXPECT_EQ(child.out,
            "2\t1\n"
            "error\tExpected 3 fields separated by tabs, found an empty line.\n"
            "error\tExpected 3 fields separated by tabs, found 2 fields.\n"
            "2\t-2\n");
  EXPECT_EQ(child.err,
            "velmora-solve: (standard input):2: expected 3 fields separated by tabs, found an empty line\n"
            "velmora-solve: (standard input):3: expected 3 fields separated by tabs, found 2 fields\n");
}

TEST(ProcessTest, UsageErrorsAndUnreadableInputAreExitCodeTwo) {
  // Only the start of the message is compared, because the reason after it comes from the system.
  // The directory "/" can be opened but not read, so it reaches the second of the two file errors.
  const struct {
    std::vector<std::string> arguments;
    std::string errorStart;
  } cases[] = {
      {{"1", "2"}, "velmora-solve: expected three coefficients"},
      {{"-q"}, "velmora-solve: invalid option -- 'q'\nTry 'velmora-solve --help' for more information.\n"},
      {{"--input", "/nonexistent/lines.tsv"}, "velmora-solve: cannot open '/nonexistent/lines.tsv': "},
      {{"--input", "/"}, "velmora-solve: cannot read '/': "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorStart);
    // Standard input holds a line that could be solved, so the empty output shows that the program
    // did not fall back to reading it.
    const Child child = Solve(c.arguments, "1\t-3\t2\n");
    EXPECT_EQ(child.exitCode, 2);
    EXPECT_EQ(child.out, "");
    EXPECT_TRUE(child.err.starts_with(c.errorStart)) << child.err;
  }
  const Child help = Solve({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: velmora-solve ")) << help.out;
}

TEST(ProcessTest, AClosedStandardOutputIsAWriteErrorInBothForms) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"1", "-3", "2"}, std::vector<std::string>{}, std::vector<std::string>{"-j", "4"}}) {
    Child child;
    child.arguments = arguments;
    child.input = "1\t-3\t2\n";
    child.outputKind = Child::Output::Closed;
    child.Run();
    EXPECT_EQ(child.exitCode, 2);
    EXPECT_EQ(child.err, "velmora-solve: write error: " + std::string(std::strerror(EBADF)) + "\n");
  }
}

// The output appends to the file the input reads: refused, as cat refuses it, instead of
// reading its own answers without end.
TEST(ProcessTest, RefusesToAppendToTheFileItReads) {
  const std::string file = Scratch("same.tsv");
  // In the second round the program is given no file name, only two descriptors, so the clash has
  // to be found from the open files themselves.
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "--input F >> F" : "< F >> F");
    WriteFile(file, "1\t-3\t2\n");
    Child child;
    child.appendTo = file;
    if (named) {
      child.arguments = {"--input", file};
    } else {
      child.readFrom = file;
    }
    child.Run();
    EXPECT_EQ(child.exitCode, 2);
    EXPECT_EQ(child.err, "velmora-solve: " + (named ? file : "(standard input)") + ": input file is output file\n");
    // The unchanged file shows that the refusal came before any answer was written.
    EXPECT_EQ(ReadFile(file), "1\t-3\t2\n");
  }
  // Appending to a file read to its end already loops on nothing: that is allowed.
  WriteFile(file, "");
  Child empty;
  empty.appendTo = empty.readFrom = file;
  empty.Run();
  EXPECT_EQ(empty.exitCode, 0);
  unlink(file.c_str());
}

// The reader of the output goes away: the program ends at once, by SIGPIPE and without a
// word, even when its parent left SIGPIPE ignored.
TEST(ProcessTest, ABrokenPipeEndsItQuietlyWithTheUsualStatus) {
  std::string input;
  // 200000 lines of 7 bytes give answers of 4 bytes each, 800000 bytes in all. That is far more
  // than a pipe holds by default, so the program is still writing after the reader has gone,
  // however the two processes are scheduled.
  for (int i = 0; i < 200000; ++i) input += "1\t-3\t2\n";
  for (const auto& [ignoredByParent, jobs] : {std::pair{false, "1"}, std::pair{true, "1"}, std::pair{true, "4"}}) {
    SCOPED_TRACE(std::string(ignoredByParent ? "SIGPIPE ignored by the parent" : "SIGPIPE as usual") + ", jobs " + jobs);
    // An ignored signal stays ignored across exec, unlike a handler, so the child inherits this
    // setting. It is put back after Wait so that later tests start from the usual one.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    if (ignoredByParent) sigaction(SIGPIPE, &ignore, &previous);
    Child child;
    child.arguments = {"--jobs", jobs};
    child.input = input;
    child.outputKind = Child::Output::Pipe;
    child.Start();
    // This is the only read end, since the child's copy closed on exec. From here on a write by
    // the child meets a broken pipe.
    close(child.outputPipe);
    child.outputPipe = -1;
    child.Wait();
    if (ignoredByParent) sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(child.signal, SIGPIPE);
    EXPECT_EQ(child.err, "");
  }
}

// A program that keeps velmora-solve running writes a line and reads its answer before it
// writes the next.
TEST(ProcessTest, AnswersEachLineBeforeTheNextIsWritten) {
  for (const std::string jobs : {"1", "4"}) {
    SCOPED_TRACE("jobs " + jobs);
    Child child;
    child.arguments = {"-j", jobs};
    child.inputKind = Child::Input::Pipe;
    child.outputKind = Child::Output::Pipe;
    child.Start();
    for (const auto& [line, answer] : {std::pair<std::string, std::string>{"1\t-3\t2\n", "2\t1\n"},
                                       std::pair<std::string, std::string>{"1\t0\t1\n", "error\tInvalid floating point operation.\n"}}) {
      ASSERT_EQ(write(child.inputPipe, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      std::string got;
      // A read may return only part of an answer, so the loop gathers bytes until the expected
      // length is reached. The poll turns a program that holds its answer back into a failure
      // after 10 seconds instead of a hang.
      while (got.size() < answer.size()) {
        pollfd ready{child.outputPipe, POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1) << "no answer within 10 s; so far: " << got;
        char buffer[256];
        const ssize_t n = read(child.outputPipe, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
      }
      EXPECT_EQ(got, answer);
    }
    // Closing the input pipe is what ends the program; the exit code is 1 because the second line
    // faulted.
    child.Wait();
    EXPECT_EQ(child.exitCode, 1);
  }
}

// A line of 64 MB passes through a fixed amount of memory, and is read as its first 255
// characters.
TEST(ProcessTest, AVeryLongLineIsReadWithoutHoldingIt) {
  Child child;
  child.inputKind = Child::Input::Pipe;
  child.Start();
  // The first field is "1" followed by 64 times 1 MiB of spaces, which still reads as 1. A pipe
  // takes only a little at a time, so the thread feeds it while the main thread waits. It closes
  // the descriptor itself, which gives the program its end of input.
  std::thread writer([fd = child.inputPipe] {
    const std::string spaces(1 << 20, ' ');
    const auto put = [fd](const std::string& text) { return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()); };
    bool ok = put("1");
    for (int i = 0; i < 64 && ok; ++i) ok = put(spaces);
    ok = ok && put("\t-3\t2\n");
    close(fd);
  });
  // The thread captured the number by value and owns it now; without this Wait would close the
  // pipe while the line is still being written.
  child.inputPipe = -1;
  child.Wait();
  writer.join();
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.out, "2\t1\n");
  // The limit is 49152 KiB, below the 65536 KiB of the line alone, so a program that kept the
  // whole line would fail.
  EXPECT_LT(child.maxResidentKiB, 48 * 1024) << "the program held " << child.maxResidentKiB << " KiB";
}

// The decimal mark is the locale's, built here with localedef so that no locale need be
// installed; --decimal-mark overrides it.
TEST(ProcessTest, TheDecimalMarkIsTheLocalesUnlessGiven) {
  const std::string folder = Scratch("locales");
  mkdir(folder.c_str(), 0700);
  const std::string build = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << "localedef could not build de_DE.UTF-8";
  // LOCPATH makes the C library look for locales in the new folder. Naming LC_ALL keeps Start from
  // adding LC_ALL=C.
  const std::vector<std::string> german{"LOCPATH=" + folder, "LC_ALL=de_DE.UTF-8"};
  // x² = 2.25 has the roots 1.5 and -1.5. The first two cases need the comma in both what is read
  // and what is written; the third shows the option winning over the locale in both directions.
  const struct {
    std::vector<std::string> arguments;
    std::string input, out;
  } cases[] = {
      {{"1", "0", "-2,25"}, "", "1,5\n-1,5\n"},
      {{}, "1\t0\t-2,25\n", "1,5\t-1,5\n"},
      {{"--decimal-mark=.", "1", "0", "-2.25"}, "", "1.5\n-1.5\n"},
  };
  for (const auto& c : cases) {
    Child child;
    child.arguments = c.arguments;
    child.input = c.input;
    child.environment = german;
    child.Run();
    EXPECT_EQ(child.out, c.out) << child.err;
  }
  std::filesystem::remove_all(folder);
}

// At a terminal it says how it is used before it waits; the same lines from a pipe or a
// file get no such word (every other test here reads one of those and expects silence).
TEST(ProcessTest, SaysHowToUseItAtATerminal) {
  Child child;
  child.inputKind = Child::Input::Terminal;
  child.Start();
  // The terminal treats \x04 as end of input only at the start of a line, which is why it follows
  // the newline.
  const std::string typed = "1\t-3\t2\n\x04";  // a line, then the end of input
  ASSERT_EQ(write(child.inputPipe, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // Closing the terminal before the program has read would hang it up, input and all.
  siginfo_t ended{};
  // WNOWAIT waits for the end but leaves the child uncollected, so that Wait can still fetch its
  // status with wait4.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child.pid), &ended, WEXITED | WNOWAIT), 0);
  child.Wait();
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.out, "2\t1\n");
  EXPECT_EQ(child.err,
            "velmora-solve: reading lines of A, B and C separated by tabs; end with Ctrl-D (see 'velmora-solve --help')\n");
}

// A mark that would change what the output means is refused before anything is solved.
TEST(ProcessTest, ARefusedDecimalMarkChangesNoOutput) {
  // A tab separates the fields of an answer, and 5 and E can be part of a number themselves. The
  // coefficients 1, 0, -2 would solve and print a fraction, so the empty output shows that the
  // mark was checked first.
  for (const std::string mark : {"\t", "5", "E", " ", "\xCC\x81"}) {
    SCOPED_TRACE(mark);
    const Child child = Solve({"--decimal-mark=" + mark, "1", "0", "-2"});
    EXPECT_EQ(child.exitCode, 2);
    EXPECT_EQ(child.out, "");
    EXPECT_TRUE(child.err.starts_with("velmora-solve: the decimal mark must be one punctuation character")) << child.err;
  }
}

}  // namespace
}  // namespace velmora::cli
