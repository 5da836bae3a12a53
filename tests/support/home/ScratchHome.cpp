// Linked into every test program: before any test runs, HOME and the XDG
// folders point into a scratch folder of this run, so nothing a test starts
// (the window, the probes, the URL registration) can write the user's real
// settings, desktop entries or mimeapps.list. The folder goes at exit.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();  // never fall back to the real home
    m_path = pattern;
    const struct {
      const char* variable;
      const char* sub;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_RUNTIME_DIR", "/run"}};
    for (const auto& f : folders) {
      const std::string path = m_path + f.sub;
      ::mkdir(path.c_str(), 0700);
      ::setenv(f.variable, path.c_str(), 1);
    }
  }
  ~ScratchHome() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }

 private:
  std::string m_path;
};

const ScratchHome g_scratchHome;

}  // namespace
