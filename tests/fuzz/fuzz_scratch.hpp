#pragma once
// The scratch directory of fuzz targets that run the program, which reads and writes
// "pluvaro.cfg" in the current directory: each run happens in it, and between runs the fuzzer
// works in the directory it was started in, where it writes the inputs that cause faults.
#include <string>

namespace pluvaro::fuzz {

// Called from LLVMFuzzerInitialize: keeps the directory the fuzzer was started in and, unless
// the command line names another place, has the fuzzer write its faulty inputs there.
void keepStartingDirectory(int* argc, char*** argv);

// Enters the scratch directory, made at the first run, so that a fuzzer process that only
// supervises others makes none; removed when the process ends.
void enterScratch();
// Returns to the directory the fuzzer was started in.
void leaveScratch();

// Leaves the scratch directory, says what went wrong (as `target: what`) and aborts, so that
// the fuzzer keeps the input.
[[noreturn]] void fault(const char* target, const std::string& what);

}  // namespace pluvaro::fuzz
