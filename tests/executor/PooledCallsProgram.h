#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The calls program (ExecutorCalls.cpp) run by the tests of pooled calls:
// pooling, once on, holds for a process, so the calls run in one of their own.

// The tests' driver list (ODBCSYSINI's) with the driver manager's pooling on
// and each driver's idle sessions kept a minute, written into the folder.
void WritePoolingDriverList(const std::filesystem::path& folder);

// Each call's line of output, made in one process of the program under the
// driver list of the drivers folder, and the odbc.ini given, if any; as the
// user named (runuser), if any, from a copy in the drivers folder, which that
// user must reach; else as the test's own.
std::vector<std::string> CallsInProcess(const std::vector<std::string>& calls, const std::string& connection,
                                        const std::filesystem::path& drivers,
                                        const std::filesystem::path& odbcIni = {},
                                        const std::string& user = {});
