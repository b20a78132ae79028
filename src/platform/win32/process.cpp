#include "platform/process.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

bool StartProgram(const std::string& program, const std::string& parameters, const StartOptions& options,
                  int* exitCode) {
  // Without an application name the system looks for a bare program name in the folder
  // of the running program first, then in the current folder and the system folders.
  std::wstring commandLine = L"\"" + win32::Wide(program) + L"\"";
  if (!parameters.empty()) commandLine += L" " + win32::Wide(parameters);
  const std::wstring folder = win32::Wide(options.workingFolder);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  DWORD flags = 0;
  if (options.hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    flags |= CREATE_NO_WINDOW;  // a console program gets no console window either
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  bool ok = true;
  if (options.wait) {
    DWORD code = 0;
    ok =
        WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code);
    if (ok && exitCode) *exitCode = static_cast<int>(code);
  }
  CloseHandle(process.hProcess);
  return ok;
}

bool ShellOpen(const std::string& file, const std::string& parameters) {
  const std::wstring wideParameters = win32::Wide(parameters);
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", win32::Wide(file).c_str(),
                    wideParameters.empty() ? nullptr : wideParameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;  // smaller values are error codes
}

std::string SystemShell() {
  const DWORD size = GetEnvironmentVariableW(L"ComSpec", nullptr, 0);  // with its terminator; 0 when unset
  std::wstring comSpec(size, L'\0');
  const DWORD length = size ? GetEnvironmentVariableW(L"ComSpec", comSpec.data(), size) : 0;
  comSpec.resize(length < size ? length : 0);
  // A relative value would be looked up in the current folder again.
  if (!comSpec.empty() && !PathIsRelativeW(comSpec.c_str())) {
    const DWORD attributes = GetFileAttributesW(comSpec.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return win32::Utf8(comSpec);
  }
  wchar_t folder[MAX_PATH];
  const UINT folderLength = GetSystemDirectoryW(folder, MAX_PATH);
  std::wstring shell(folder, folderLength < MAX_PATH ? folderLength : 0);
  return win32::Utf8(shell + L"\\cmd.exe");
}

// The C runtime's argv is in the ANSI code page; the wide command line keeps every character.
std::vector<std::string> ProgramParameters(int, char**) {
  std::vector<std::string> parameters;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return parameters;
  for (int i = 1; i < count; ++i) parameters.push_back(win32::Utf8(arguments[i]));
  LocalFree(arguments);
  return parameters;
}

void EndProcessNow(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
