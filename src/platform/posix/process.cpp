/*
 * Starts other programs by fork and exec. A close-on-exec pipe carries errno back from a child
 * whose chdir or exec fails, so the parent learns of the failure before it returns. A started
 * program is either waited for, which yields its exit code, or detached through a second fork. The
 * remaining functions are small process helpers.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// True only for an existing regular file this process may execute, so a folder with execute
// permission fails the S_ISREG test.
bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A program named without a folder is taken from our own folder first, as Windows does.
std::string ResolveProgram(const std::string& program) {
  // A name with a slash is used as given; otherwise the copy beside this program is preferred, and
  // the bare name is left for execvp to look up on PATH.
  if (program.find('/') != std::string::npos) return program;
  const std::string beside = ProgramFolderText() + program;
  return IsExecutableFile(beside) ? beside : program;
}

// In the child after fork: set up and exec; on failure report errno through the pipe.
[[noreturn]] void ExecChild(const std::string& program, std::vector<std::string>& arguments,
                            const StartOptions& options, int errorPipe) {
  if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
    const int error = errno;
    (void)!::write(errorPipe, &error, sizeof error);
    ::_exit(127);
  }
  // Hidden programs get /dev/null as stdin, stdout and stderr.
  if (options.hidden) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (null > 2) ::close(null);
    }
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execvp(program.c_str(), argv.data());
  const int error = errno;
  (void)!::write(errorPipe, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

bool StartProgram(const std::string& program, const std::string& parameters, const StartOptions& options,
                  int* exitCode) {
  const std::string resolved = ResolveProgram(program);
  std::vector<std::string> arguments = SplitCommandLine(parameters);
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return false;
  }
  if (child == 0) {
    ::close(errorPipe[0]);
    if (!options.wait) {
      // Detach: the program is adopted by init, so no zombie stays behind us.
      ::setsid();
      // The middle child exits at once so the parent's waitpid returns promptly; the grandchild
      // runs the program in its own session and keeps the pipe's write end.
      const pid_t grandchild = ::fork();
      if (grandchild != 0) ::_exit(grandchild < 0 ? 127 : 0);
    }
    ExecChild(resolved, arguments, options, errorPipe[1]);
  }
  ::close(errorPipe[1]);
  int execError = 0;
  ssize_t got;
  // End of file means exec succeeded, because close-on-exec shut the write end; a received int is
  // the errno of a failed chdir or exec.
  do {
    got = ::read(errorPipe[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(errorPipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got > 0) return false;
  // A death by signal is reported as 128 plus the signal number, so SIGKILL gives 137.
  if (options.wait && exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool ShellOpen(const std::string& file, const std::string& parameters) {
  if (!IsExecutableFile(ResolveProgram(file))) return false;
  return StartProgram(file, parameters, StartOptions{});
}

std::string SystemShell() { return "/bin/sh"; }

std::vector<std::string> ProgramParameters(int argc, char** argv) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) parameters.emplace_back(argv[i]);
  return parameters;
}

// _exit ends the process at once, without atexit handlers or flushing stdio buffers.
void EndProcessNow(int exitCode) { ::_exit(exitCode); }

}  // namespace platform
