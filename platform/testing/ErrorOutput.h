#pragma once
// What a test's code writes to the error output, kept in a file of the
// test's own temporary folder, and a test's code run in a fresh process of
// the test program as a death test runs it. GoogleTest's own stream capture,
// which its death tests use too, insists on /tmp and ends the test process
// where /tmp cannot be written.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace kwl::testing {

// A file without a name in the test's temporary folder (TEST_TMPDIR or
// TMPDIR, as GoogleTest's TempDir() says), gone with the last descriptor.
class OutputFile
{
public:
    OutputFile()
    {
        std::string name = ::testing::TempDir() + "kwl-output.XXXXXX";
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0)
            ADD_FAILURE() << "no file for the output in " << ::testing::TempDir() << ": "
                          << std::strerror(errno);
        else
            ::unlink(name.c_str());
    }
    ~OutputFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int Descriptor() const { return m_fd; }

    std::string Text() const
    {
        std::string text;
        char buffer[4096];
        for (off_t at = 0; m_fd >= 0;) {
            const ssize_t read = ::pread(m_fd, buffer, sizeof buffer, at);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(read));
            at += read;
        }
        return text;
    }

private:
    int m_fd = -1;
};

// The process's error output goes to an output file from construction until
// Text() or destruction.
class ErrorOutput
{
public:
    ErrorOutput()
    {
        if (m_file.Descriptor() < 0)
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_saved >= 0)
            ::dup2(m_file.Descriptor(), STDERR_FILENO);
    }
    ~ErrorOutput() { Restore(); }
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    // What was written meanwhile; the error output is the process's again.
    std::string Text()
    {
        Restore();
        return m_file.Text();
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    OutputFile m_file;
    int m_saved = -1;
};

// How a child process ended, and what it wrote to its error output.
struct ChildEnd
{
    bool exited = false; // by exit, not by a signal
    int exitCode = -1;
    int signal = 0;
    std::string errors;
};

namespace detail {

// Whether the running test has started a fresh process already; cleared as
// every test starts, once the first call has put the listener in place.
class FreshProcessCalls : public ::testing::EmptyTestEventListener
{
public:
    static bool& CalledInThisTest()
    {
        static bool called = false;
        return called;
    }
    static void Listen()
    {
        [[maybe_unused]] static const bool listening = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessCalls);
            return true;
        }();
    }
    void OnTestStart(const ::testing::TestInfo&) override { CalledInThisTest() = false; }
};

} // namespace detail

// Runs body in a fresh process of the test program, as GoogleTest's
// thread-safe death tests do: the program is started again on the current
// test alone, which runs up to this call, runs body, and ends with body's
// answer as its exit code (in that process the call never returns). The
// child's error output is kept in the test's temporary folder.
//
// One call per test: the child takes the first call it reaches, so a second
// call (a table of cases walked in one test) would run the first body again
// and check nothing of its own. It fails the test at once instead; each
// case needs a test of its own (TEST_P).
inline ChildEnd RunInFreshProcess(const std::function<int()>& body)
{
    static constexpr char kChildOf[] = "KWL_TEST_RUN_IN_FRESH_PROCESS";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        ADD_FAILURE() << "RunInFreshProcess outside a test";
        return {};
    }
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (const char* childOf = std::getenv(kChildOf); childOf && name == childOf) {
        std::fflush(nullptr);
        const int code = body();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    detail::FreshProcessCalls::Listen();
    if (detail::FreshProcessCalls::CalledInThisTest()) {
        ADD_FAILURE() << "RunInFreshProcess is called once per test: the fresh process of a second "
                         "call would run the first call's body again. Give each case a test of its own.";
        return {};
    }
    detail::FreshProcessCalls::CalledInThisTest() = true;

    ChildEnd end;
    OutputFile errors;
    if (errors.Descriptor() < 0)
        return end;
    // The child runs the one test it is told, whatever share of the tests
    // the parent was given (a sharded run would give it none, or the share
    // of another test), and leaves the parent's shard status file and report
    // alone, as GoogleTest's own children do.
    const auto inheritedBy = [](const char* variable) {
        for (const char* own : { kChildOf, "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX",
                 "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT" }) {
            const std::size_t length = std::strlen(own);
            if (std::strncmp(variable, own, length) == 0 && variable[length] == '=')
                return false;
        }
        return true;
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (inheritedBy(*variable))
            variables.emplace_back(*variable);
    variables.push_back(std::string(kChildOf) + "=" + name);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + name;
    char* arguments[] = { program.data(), filter.data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors.Descriptor(), STDERR_FILENO);
    // The child's own test report says nothing the parent's does not.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned
        = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "the test program could not be started again: " << std::strerror(spawned);
        return end;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.errors = errors.Text();
    return end;
}

} // namespace kwl::testing
