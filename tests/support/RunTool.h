#pragma once
// Runs one of the project's programs (or another tool) as a child process,
// without a shell, for tests that look at what it prints.
#include <string>
#include <vector>

class PollEventLoop;

struct ToolRun {
  int exitCode = -1;  // -1: did not start, was killed, or ran out of time
  std::string out;
  std::string err;
  // stdout split into lines (one JSON object each for the probes).
  std::vector<std::string> Lines() const;
};

// A program of the build folder ("orv-probe", "chess-probe", "orv").
std::string BuildProgram(const std::string& name);

// Starts `program` with `args`, writes `input` to its stdin and closes it,
// and collects its output until it exits, at most `maxMs`. With `loop`, that
// loop keeps running meanwhile, so fakes living in this process answer.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, PollEventLoop* loop = nullptr,
                const std::string& input = {}, int maxMs = 20000);
