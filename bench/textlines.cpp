// The line reader over a 50 MB configuration-style file (content lines,
// comment lines, blank lines, trailing comments, CRLF and LF). Goal: 100 MB/s
// or more.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/TextLineReader.h"

namespace {

constexpr size_t kFileBytes = 50u * 1024 * 1024;

class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-bench-lines-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    m_dir = pattern;
    m_path = m_dir + "/big.cfg";
    std::ofstream out(m_path, std::ios::binary);
    static const char* kLines[] = {
        "// league settings for the clan war\r\n",
        "mp_timelimit 35 // minutes\r\n",
        "\tsv_maxspeed 320\n",
        "\n",
        "# players\n",
        "player \"Some Name\" 1234567 ; comment\n",
        "map de_dust2\n",
        "   mp_friendlyfire 1   \r\n",
    };
    std::string chunk;
    while (chunk.size() < 64 * 1024)
      for (const char* line : kLines) chunk += line;
    size_t written = 0;
    while (written < kFileBytes) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      written += chunk.size();
    }
    m_bytes = written;
  }
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  const std::string& Path() const { return m_path; }
  size_t Bytes() const { return m_bytes; }

 private:
  std::string m_dir, m_path;
  size_t m_bytes = 0;
};

void BM_ReadLines50MB(benchmark::State& state) {
  static ScratchFile file;
  const int flag = static_cast<int>(state.range(0));
  size_t lines = 0;
  for (auto _ : state) {
    CTextLineReader reader;
    if (!reader.Open(file.Path())) {
      state.SkipWithError("cannot open the scratch file");
      return;
    }
    lines = 0;
    for (std::string line = reader.ReadLine(flag); !line.empty(); line = reader.ReadLine(flag)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.Bytes()));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadLines50MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
