#pragma once
// Running another program of the module and waiting for it: the only place that starts a
// process (posix_spawn here; CreateProcess on Windows).

#include <string>
#include <string_view>
#include <vector>

namespace korvex {

/// Runs the program at the absolute path `program` with `args` (not through a shell), writes
/// `input` to its standard input and closes it, and waits for it to end. Its standard output
/// and error are this process's. Returns its exit code, or -1 when it could not be started or
/// did not end normally (`*error` then says why).
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input,
               std::string* error);

}  // namespace korvex
