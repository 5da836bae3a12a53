#include <gtest/gtest.h>

#include "BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/ServerListImport.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

using namespace ServerListImport;

namespace {

std::string DataFile(const std::string& name) { return std::string(ORV_TEST_DATA) + "/import/" + name; }

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

struct Expected {
  std::string address;
  int32_t port;
  std::string password;
  std::string name;
};

void ExpectServers(const ImportResult& r, const std::vector<Expected>& expected, bool withTexts) {
  ASSERT_EQ(r.servers.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].address);
    EXPECT_EQ(r.servers[i].addressText, expected[i].address);
    EXPECT_EQ(r.servers[i].port, expected[i].port);
    if (!withTexts) continue;
    EXPECT_EQ(r.servers[i].joinPassword, expected[i].password);
    EXPECT_EQ(r.servers[i].hostName, expected[i].name);
  }
}

struct ManagerFixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  ScriptedFileChooser files;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  ManagerFixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
  }
  ~ManagerFixture() {
    manager.reset();
    unsetenv("ORV_HOME");
  }
};

}  // namespace

TEST(SslfImport, FixtureYieldsItsServers) {
  const ImportResult r = ParseSslf(Read(DataFile("servers.sslf")));
  EXPECT_TRUE(r.fileRead);
  EXPECT_TRUE(r.message.empty());
  ExpectServers(r,
                {
                    {"127.0.0.2", 27016, "secret", "Alias Server"},
                    {"127.0.0.3", 27015, "", "No Password"},
                    {"127.0.0.4", 27015, "", "Blank password"},
                    {"127.0.0.5", 27020, "pwxy", "Escaped Name\\99"},
                    {"127.0.0.7", 27022, "p7", "Indented line"},
                },
                true);
}

TEST(SslfImport, AnotherVersionIsRefused) {
  for (const std::string& bytes : {Read(DataFile("other-version.sslf")), std::string(), std::string("\r\n")}) {
    const ImportResult r = ParseSslf(bytes);
    EXPECT_TRUE(r.servers.empty());
    EXPECT_EQ(r.message, "Invalid File! Doesn't seems to be a sslf file!");
    EXPECT_EQ(r.caption, "Import Error");
  }
}

TEST(SslfImport, FieldsOfAServerLine) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"hl 127.0.0.2:27016 \"\" \"name\"", {"hl", "127.0.0.2:27016", "", "name"}},
      {"hl   127.0.0.2  \" \"  \"two  words\"", {"hl", "127.0.0.2", "", "two words"}},
      {"hl 127.0.0.2 \"pw\"", {"hl", "127.0.0.2", "pw"}},
      {"\"a b\"\t\"c\\\"d\"", {"a b", "cd"}},
      {"  ", {}},
      {"x \\\\ \\42 y", {"x", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SslfFields(c.text), c.fields) << c.text;
}

TEST(SslfImport, LongLinesGoOnAsFurtherLines) {
  // The 511-character buffer cuts a long line; its rest is not a "Server=" line.
  std::string bytes = std::string(kSslfHeader) + "\n";
  bytes += "Server=hl 127.0.0.2 \"\" \"" + std::string(600, 'x') + "\"\n";
  bytes += std::string(505, ' ') + "Server=hl 127.0.0.3 \"\" \"cut\"\n";
  const ImportResult r = ParseSslf(bytes);
  ASSERT_EQ(r.servers.size(), 1u);
  EXPECT_EQ(r.servers[0].hostName, std::string(511 - 24, 'x'));
}

TEST(FavoritesImport, FixtureCountsBlocksByWhatTheyHold) {
  const ImportResult r = ParseFavorites(Read(DataFile("favsvrs.dat")));
  ExpectServers(r,
                {
                    {"127.0.0.2", 27015, "", ""},
                    {"127.0.0.5", 32768, "", ""},
                    {"127.0.0.6", 27017, "", ""},
                    {"127.0.0.8", 27018, "", ""},
                },
                false);
  EXPECT_EQ(r.blocks, 5);
  EXPECT_EQ(r.message, "Found 4 favorites in 5 servers");
  EXPECT_EQ(r.caption, "Import favorites from Half Life");
}

TEST(FavoritesImport, BlockEdgeCases) {
  auto block = [](const std::string& body) { return "{\n\tserver\n\t{\n" + body + "\t}\n}\n"; };
  const struct {
    const char* what;
    std::string bytes;
    int blocks;
    int added;
    int32_t port;
  } cases[] = {
      // Parsing only: nothing here is ever contacted.
      {"seven-character address", block("\"address\" \"1.2.3.4\"\n\"port\" \"27019\"\n\"favorite\" \"2\"\n"), 1, 1,
       27019},
      {"repeated favourite line, no port", block("\"address\" \"127.0.0.2\"\n\"favorite\" \"1\"\n\"favorite\" \"1\"\n"),
       0, 0, 0},
      {"invalid address", block("\"address\" \"127.0.0\"\n\"port\" \"27015\"\n\"favorite\" \"1\"\n"), 0, 0, 0},
      {"port -1", block("\"address\" \"127.0.0.2\"\n\"port\" \"-1\"\n\"favorite\" \"1\"\n"), 1, 1, 65535},
      {"port -32769", block("\"address\" \"127.0.0.2\"\n\"port\" \"-32769\"\n\"favorite\" \"1\"\n"), 0, 0, 0},
      {"port 0", block("\"address\" \"127.0.0.2\"\n\"port\" \"0\"\n\"favorite\" \"1\"\n"), 0, 0, 0},
      {"no favourite line", block("\"address\" \"127.0.0.2\"\n\"port\" \"27015\"\n"), 0, 0, 0},
      {"export's capital Server", "{\n\tServer\n\t{\n\"address\" \"127.0.0.2\"\n\"port\" \"1\"\n\"favorite\" \"1\"\n}\n}\n",
       0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportResult r = ParseFavorites(c.bytes);
    EXPECT_EQ(r.blocks, c.blocks);
    ASSERT_EQ(static_cast<int>(r.servers.size()), c.added);
    if (c.added) {
      EXPECT_EQ(r.servers[0].port, c.port);
    }
  }
}

// The export walks the table in key order (the packed address as a
// little-endian word, then the port): 127.0.1.2 before 127.0.0.3, although
// the dotted addresses sort the other way and 127.0.0.3 was added first.
TEST(FavoritesExport, WritesTheHandWrittenBytes) {
  CServerTable table;
  ServerRecord* b = table.FindOrAdd("127.0.0.3", 27016, PackIPv4(127, 0, 0, 3));
  ServerRecord* a = table.FindOrAdd("127.0.1.2", 27015, PackIPv4(127, 0, 1, 2));
  a->info.hostName = "a\"b";
  a->info.map = "de_dust";
  a->info.description = "Counter-Strike";
  a->info.gameDir = "cstrike";
  a->maxPlayers = 20;
  a->players = 5;
  a->favorite = 1;
  a->passwordMark = 'p';
  b->info.hostName = "Evil\r\n\tServer\r\n\t{";
  b->info.description = "Half-Life";
  b->info.gameDir = "valve";
  b->maxPlayers = 8;
  b->favorite = 2;
  b->passwordMark = ' ';
  EXPECT_EQ(EncodeFavorites(table), Read(DataFile("export-expected.dat")));
  // The export is not a file the import takes.
  EXPECT_EQ(ParseFavorites(EncodeFavorites(table)).blocks, 0);
}

TEST(ImportCommands, SslfAddsFavouritesWithRowsPasswordsAndNames) {
  ManagerFixture fx;
  fx.files.paths.push_back(DataFile("servers.sslf"));
  ImportSslfCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.files.asked.size(), 1u);
  EXPECT_EQ(fx.files.asked[0].filter, "Shared Server List Format (*.sslf)|*.sslf||");
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Please browse to the .sslf - file! (Shared Server List Format)");
  EXPECT_EQ(fx.prompt.shown[0].caption, "Import SSLF");
  EXPECT_EQ(fx.manager->ShownRows(), 5);
  ServerRecord* r = fx.table.Find(PackIPv4(127, 0, 0, 2), 27016);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->favorite, 1u);
  EXPECT_EQ(r->joinPassword, "secret");
  EXPECT_EQ(r->info.hostName, "Alias Server");
  EXPECT_GE(fx.manager->FindRecordRow(r), 0);
}

TEST(ImportCommands, MessagesAndCancel) {
  ManagerFixture fx;
  // Cancelled file dialog: nothing after the first message.
  ImportFavoritesCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text,
            "Please browse to the file \"favsvrs.dat\" in your Half Life folder, i.e. C:\\Sierra\\Counter-Strike\\");

  fx.files.paths.push_back(DataFile("favsvrs.dat"));
  ImportFavoritesCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.prompt.shown.size(), 3u);
  EXPECT_EQ(fx.prompt.shown[2].text, "Found 4 favorites in 5 servers");
  EXPECT_EQ(fx.manager->ShownRows(), 4);
  EXPECT_NE(fx.table.Find(PackIPv4(127, 0, 0, 5), 32768), nullptr);

  fx.prompt.shown.clear();
  fx.files.paths.push_back(fx.dir.Path() + "/missing.dat");
  ImportFavoritesCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.prompt.shown.size(), 2u);
  EXPECT_EQ(fx.prompt.shown[1].text, "Can't open file!");
  EXPECT_EQ(fx.prompt.shown[1].caption, "Import favorites from Half Life - Error");

  fx.prompt.shown.clear();
  fx.files.paths.push_back(fx.dir.Path() + "/missing.sslf");
  ImportSslfCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.prompt.shown.size(), 2u);
  EXPECT_EQ(fx.prompt.shown[1].text, "Error Loading Server List from File!");
  EXPECT_EQ(fx.prompt.shown[1].icon, PromptIcon::Error);
}

// Both imports skip what no game server can have, so the next ping pass never
// sends to a broadcast or multicast address. Data only: nothing is contacted.
TEST(ImportCommands, AddressesNoServerCanHaveAreSkipped) {
  ManagerFixture fx;
  const std::string sslf = fx.dir.Path() + "/bad.sslf";
  ASSERT_TRUE(AtomicFile::Save(sslf, std::string(kSslfHeader) +
                                         "\r\nServer=hl 255.255.255.255:27015 \"\" \"broadcast\""
                                         "\r\nServer=hl 224.0.0.1 \"\" \"multicast\""
                                         "\r\nServer=hl 240.0.0.9:27016 \"\" \"reserved\""
                                         "\r\nServer=hl 127.0.0.9:27017 \"\" \"real\"\r\n"));
  fx.files.paths.push_back(sslf);
  ImportSslfCommand(*fx.manager, fx.prompt, fx.files);
  EXPECT_EQ(fx.table.Count(), 1);
  EXPECT_NE(fx.table.Find(PackIPv4(127, 0, 0, 9), 27017), nullptr);

  auto block = [](const char* address, const char* port) {
    return std::string("\tserver\n\t{\n\t\t\"address\" \"") + address + "\"\n\t\t\"port\" \"" + port +
           "\"\n\t\t\"favorite\" \"1\"\n\t}\n";
  };
  const std::string favs = fx.dir.Path() + "/favsvrs.dat";
  ASSERT_TRUE(AtomicFile::Save(favs, "{\n" + block("0.0.0.0", "27015") + block("255.255.255.255", "27015") +
                                         block("239.255.255.250", "1900") + block("127.0.0.10", "27018") + "}\n"));
  fx.prompt.shown.clear();
  fx.files.paths.push_back(favs);
  ImportFavoritesCommand(*fx.manager, fx.prompt, fx.files);
  ASSERT_EQ(fx.prompt.shown.size(), 2u);
  EXPECT_EQ(fx.prompt.shown[1].text, "Found 1 favorites in 4 servers");
  EXPECT_EQ(fx.table.Count(), 2);
  EXPECT_NE(fx.table.Find(PackIPv4(127, 0, 0, 10), 27018), nullptr);
  EXPECT_EQ(fx.manager->ShownRows(), 2);

  // The list's own door refuses them too, whoever knocks.
  EXPECT_EQ(fx.manager->AddServer("255.255.255.255", 27015, PackIPv4(255, 255, 255, 255), true), nullptr);
  EXPECT_EQ(fx.manager->AddServer("127.0.0.11", 0, PackIPv4(127, 0, 0, 11), true), nullptr);
  EXPECT_EQ(fx.table.Count(), 2);
}

TEST(ImportCommands, ExportSavesAtomicallyAndReportsFailure) {
  ManagerFixture fx;
  fx.manager->AddServer("127.0.0.2", 27015, PackIPv4(127, 0, 0, 2), true)->favorite = 1;
  const std::string target = fx.dir.Path() + "/favsrvs.dat";
  fx.files.paths.push_back(target);
  EXPECT_TRUE(fx.manager->ExportFavorites(fx.files));
  EXPECT_EQ(Read(target), EncodeFavorites(fx.table));
  EXPECT_TRUE(fx.files.asked[0].save);
  EXPECT_EQ(fx.files.asked[0].filter, "Half Life Server List (favsrvs.dat)|*.dat||");

  // A target that cannot be replaced: the failure is reported, nothing changes.
  const std::string blocked = fx.dir.Path() + "/blocked";
  std::filesystem::create_directories(blocked + "/inside");
  fx.files.paths.push_back(blocked);
  EXPECT_FALSE(fx.manager->ExportFavorites(fx.files));
  ASSERT_FALSE(fx.prompt.shown.empty());
  EXPECT_EQ(fx.prompt.shown.back().text.rfind("Could not open file for writing!", 0), 0u);
  EXPECT_EQ(fx.prompt.shown.back().caption, "File error");
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
  EXPECT_EQ(Read(target), EncodeFavorites(fx.table));
}
