// velmora-solve: the solve command of Velmora from the command line and in batches.
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/program.h"
#include "numeric/decimal_mark.h"
#include "numeric/float_environment.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// The arguments after the program's name, as UTF-8. Windows hands a program its command
// line in the ANSI code page; its UTF-16 form holds every character.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  std::vector<std::string> arguments;
#ifdef _WIN32
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
    argument.pop_back();  // the terminating zero
    arguments.push_back(std::move(argument));
  }
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
#endif
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::cli;
  FileSink error(2);
  try {
    PrepareStandardStreams();
    // The window program's start: the floating-point environment, then the decimal mark.
    velmora::InitFloatEnvironment();
    velmora::ReadDecimalMark();
    const std::vector<std::string> arguments = Arguments(argc, argv);
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    FileSource input(0);
    FileSink output(1);
    return RunVelmoraSolve(views, StandardStreams{input, output, error});
  } catch (const std::bad_alloc&) {
    const std::string_view text = "velmora-solve: out of memory\n";
    error.Write(text.data(), text.size());
  } catch (const std::exception& failure) {
    const std::string text = std::string("velmora-solve: ") + failure.what() + "\n";
    error.Write(text.data(), text.size());
  }
  return kExitTrouble;
}
