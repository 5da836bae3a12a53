#include "session/LaunchRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/ServerListView.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/ProcessSpawner.h"

namespace {
ServerRecord Server() {
  ServerRecord r;
  r.addressText = "127.0.0.5";
  r.port = 27015;
  r.info.hostName = "Test Server";
  r.info.gameDir = "cstrike";
  r.info.description = "Counter-Strike";
  r.info.map = "de_dust";
  return r;
}
}  // namespace

TEST(LaunchRules, ConfigSearchOrderAndFolders) {
  struct Case {
    std::set<std::string> files;
    std::string workDir, wantFile, wantFolder;
  } cases[] = {
      {{"/g/hl/cstrike/config.cfg", "/g/hl/config.cfg"}, "/g/hl", "/g/hl/cstrike/config.cfg", "/g/hl/cstrike/"},
      {{"/g/hl/config.cfg"}, "/g/hl/", "/g/hl/config.cfg", "/g/hl/"},
      {{"/g/config.cfg"}, "/g/hl", "/g/config.cfg", "/g/"},
      {{}, "/g/hl", "", ""},
      {{"config.cfg"}, "", "", ""},  // no working folder: nothing relative to ours
  };
  for (const Case& c : cases) {
    ConfigLocation loc = FindConfigFile(c.workDir, "cstrike", [&](const std::string& p) { return c.files.count(p) > 0; });
    EXPECT_EQ(loc.file, c.wantFile) << c.workDir;
    EXPECT_EQ(loc.folder, c.wantFolder) << c.workDir;
  }
  EXPECT_EQ(FolderOf("/g/hl/hl.exe"), "/g/hl");
  EXPECT_EQ(FolderOf("C:\\games\\hl.exe"), "C:\\games");
  EXPECT_EQ(FolderOf("hl"), "");
}

TEST(LaunchRules, DialogTitleCut) {
  ServerRecord r = Server();
  EXPECT_EQ(ServerDialogTitle(r), "The Server \"Test Server\"");
  r.info.hostName.clear();
  EXPECT_EQ(ServerDialogTitle(r), "The Server \"127.0.0.5:27015\"");
  r.info.hostName = std::string(71, 'x');
  std::string title = ServerDialogTitle(r);
  EXPECT_EQ(title.size(), 71u);
  EXPECT_EQ(title, ("The Server \"" + std::string(71, 'x')).substr(0, 67) + "...\"");
  r.info.hostName = std::string(57, 'y');  // exactly 70: kept
  EXPECT_EQ(ServerDialogTitle(r).size(), 70u);
  EXPECT_EQ(ServerDialogTitle(r).back(), '"');
}

TEST(LaunchRules, AnticheatModes) {
  struct Case {
    uint32_t flags;
    int pb, pa, cd;
  } cases[] = {
      {0, 0, 0, 0},    {1, 2, 0, 0},    {2, 1, 0, 0},       {3, 0, 2, 0},    {4, 0, 1, 0},
      {0x20, 0, 0, 1}, {0x40, 0, 0, 2}, {0x60, 0, 0, 1},    {0x24, 0, 0, 1}, {0x41, 2, 0, 2},
      {7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    AnticheatModes m = AnticheatModesOf(c.flags);
    EXPECT_EQ(m.punkBuster, c.pb) << c.flags;
    EXPECT_EQ(m.paladin, c.pa) << c.flags;
    EXPECT_EQ(m.cheatingDeath, c.cd) << c.flags;
  }
}

TEST(LaunchRules, FreeSlots) {
  struct Case {
    int8_t override_;
    int32_t publicFree, players, maxPlayers, want;
  } cases[] = {
      {0, 0, 3, 16, 0},     // the public-slot rule wins over the counts
      {0, -1, 16, 16, 0},   // full by the counts
      {0, -1, 10, 16, 6},   //
      {0, 4, 10, 16, 4},    //
      {12, 4, 10, 16, 2},   // an override counts the players too
      {12, -1, 12, 16, 0},  //
  };
  for (const Case& c : cases) {
    ServerRecord r = Server();
    r.slotOverride = c.override_;
    r.publicSlotsFree = c.publicFree;
    r.players = c.players;
    r.maxPlayers = c.maxPlayers;
    EXPECT_EQ(FreeSlots(r), c.want);
  }
}

TEST(LaunchRules, GameArgumentsInOrder) {
  CSettingsRecord s;
  ServerRecord r = Server();
  r.rconPassword = "secret";
  s.m_gParaConsole = 1, s.m_gParaNummericPing = 1, s.m_gParaZone = 1, s.m_gParaSave = 1, s.m_gParaNoJoy = 1;
  s.m_gParaNoIpx = 1, s.m_gParaWin = 1, s.m_gParaWidth = "800";
  s.m_gParaOthers = "+set \"a b\" -dev";
  s.m_clientport_enable = 1, s.m_clientport = 27006;
  s.m_rcon_setPass = s.m_rcon_setIP = s.m_rcon_setPort = 1;
  std::vector<std::string> want = {"-console", "-numericping", "-zone",   "4096",   "-safe",      "-nojoy",
                                   "-noipx",   "-win",         "800",     "-game",  "cstrike",    "+set",
                                   "a b",      "-dev",         "+clientport", "27006", "+exec", "orvam.cfg",
                                   "+connect", "127.0.0.5:27015", "+rcon_address", "127.0.0.5", "+rcon_port", "27015"};
  EXPECT_EQ(BuildGameArguments(s, r, false, true), want);

  // The rcon password never reaches the command line.
  for (const std::string& a : BuildGameArguments(s, r, false, true)) EXPECT_EQ(a.find("secret"), std::string::npos);

  CSettingsRecord d;  // defaults: console, zone, noipx, full screen; client port off when PunkBuster ran
  d.m_clientport_enable = 3;
  d.m_rcon_setIP = d.m_rcon_setPort = 0;
  EXPECT_EQ(BuildGameArguments(d, r, true, false),
            (std::vector<std::string>{"-console", "-zone", "4096", "-noipx", "-full", "-game", "cstrike", "+connect",
                                      "127.0.0.5:27015"}));
  std::vector<std::string> withPort = BuildGameArguments(d, r, false, false);
  EXPECT_NE(std::find(withPort.begin(), withPort.end(), "+clientport"), withPort.end());

  // A port outside 1..65535 from a hand-edited orv.ini is left out.
  for (int port : {0, -1, 65536, std::numeric_limits<int>::min()}) {
    d.m_clientport = port;
    const std::vector<std::string> args = BuildGameArguments(d, r, false, false);
    EXPECT_EQ(std::find(args.begin(), args.end(), "+clientport"), args.end()) << port;
  }
  d.m_clientport = 65535;
  const std::vector<std::string> top = BuildGameArguments(d, r, false, false);
  EXPECT_NE(std::find(top.begin(), top.end(), "65535"), top.end());
}

TEST(LaunchRules, ConsoleScriptLines) {
  CSettingsRecord s;
  s.m_rcon_setPass = 1;
  ServerRecord r = Server();
  EXPECT_FALSE(NeedsConsoleScript(s, r));

  r.rconPassword = "rc;on";  // the rcon password alone is a reason
  EXPECT_TRUE(NeedsConsoleScript(s, r));
  DefaultModKeys(r);
  EXPECT_EQ(BuildConsoleScript(s, r),
            "password \"\"\nsetinfo \"eq-tqjk\" \"\"\nrcon_password \"rc;on\"\n");

  r.joinPassword = "jp";
  r.adminModPassword = "am";
  r.clanModPassword = "cm";
  s.m_HL_enable_ingame1 = 1;
  s.m_rcon_setPass = 0;
  EXPECT_EQ(BuildConsoleScript(s, r),
            "password \"jp\"\nsetinfo \"eq-tqjk\" \"am\"\nsetinfo \"_ki_jo\" \"cm\"\nexec orv_ingame.cfg\n");
  s.m_OnRunGame = 2;  // quitting after the start: no in-game control
  EXPECT_EQ(BuildConsoleScript(s, r).find("exec"), std::string::npos);

  r.adminModKey = "mykey";
  DefaultModKeys(r);
  EXPECT_EQ(r.adminModKey, "mykey");
}

TEST(LaunchRules, SecretsAndServerDataChecks) {
  const std::string bad[] = {"a\"b", "a\rb", "a\nb", std::string("a\x01", 2), "a\x7f"};
  using Setter = void (*)(ServerRecord&, const std::string&);
  const Setter fields[] = {
      [](ServerRecord& r, const std::string& v) { r.joinPassword = v; },
      [](ServerRecord& r, const std::string& v) { r.rconPassword = v; },
      [](ServerRecord& r, const std::string& v) { r.adminModPassword = v; },
      [](ServerRecord& r, const std::string& v) { r.adminModKey = v; },
      [](ServerRecord& r, const std::string& v) { r.clanModPassword = v; },
      [](ServerRecord& r, const std::string& v) { r.clanModKey = v; },
  };
  CSettingsRecord s;
  s.m_rcon_setPass = 1;
  for (auto field : fields) {
    for (const std::string& v : bad) {
      ServerRecord r = Server();
      field(r, v);
      std::string msg = CheckLaunchSecrets(s, r);
      EXPECT_NE(msg.find("double quote or a control character"), std::string::npos);
      EXPECT_EQ(msg.find(v), std::string::npos) << "the secret is never echoed";
    }
    ServerRecord ok = Server();
    field(ok, "pass; word %NAME");
    EXPECT_EQ(CheckLaunchSecrets(s, ok), "");
  }
  // An rcon password that "rcon_setPass" leaves out of the script is not looked at.
  CSettingsRecord unused;
  unused.m_rcon_setPass = 0;
  for (const std::string& v : bad) {
    ServerRecord r = Server();
    r.rconPassword = v;
    EXPECT_EQ(CheckLaunchSecrets(unused, r), "");
  }

  struct Case {
    std::string address, gameDir;
    bool ok;
  } cases[] = {
      {"127.0.0.5", "cstrike", true},      {"localhost", "valve", true},     {"game-1.example", "dod", true},
      {"127.0.0.5", "a\"b", false},   {"127.0.0.5", "../x", false},     {"127.0.0.5", "a/b", false},
      {"127.0.0.5", "a\\b", false},        {"127.0.0.5", "a b", false},      {"127.0.0.5", "..", false},
      {"127.0.0.5", "", false},            {"a;b", "cstrike", false},        {"a b", "cstrike", false},
      {"-rm", "cstrike", false},           {"127.0.0.5", "x\ny", false},     {"", "cstrike", false},
      // A game directory the game would read as a console command or an option.
      {"127.0.0.5", "+quit", false},       {"127.0.0.5", "+unbindall", false}, {"127.0.0.5", "-dev", false},
      {"127.0.0.5", "-", false},           {"127.0.0.5", "mod+x", true},     {"127.0.0.5", "my-mod", true},
  };
  for (const Case& c : cases) {
    ServerRecord r = Server();
    r.addressText = c.address;
    r.info.gameDir = c.gameDir;
    EXPECT_EQ(IsSafeServerData(r), c.ok) << c.address << " " << c.gameDir;
  }
}

TEST(LaunchRules, ToolSlotsAndPlaceholders) {
  ToolSlotMasks s0 = ToolSlot(0), s2 = ToolSlot(2);
  EXPECT_EQ(s0.modeMask, 7);
  EXPECT_EQ(s0.wait, 0x40000);
  EXPECT_EQ(s0.ask, 0x200);
  EXPECT_EQ(s0.closeAfterDisconnect, 0x1000);
  EXPECT_EQ(s0.closeAfterQuit, 0x8000);
  EXPECT_EQ(s0.closeInstead, 0x200000);
  EXPECT_EQ(s2.modeMask, 7 << 6);
  EXPECT_EQ(s2.ModeValue(kToolAfterDisconnect), 4 * 64);
  EXPECT_EQ(ToolSlot(1).ModeValue(kToolBeforeConnect), 3 * 8);
  EXPECT_EQ(s2.closeInstead, 0x800000);

  ServerRecord r = Server();
  r.info.hostName = "evil %PASSWORD \"x\"; rm";
  r.joinPassword = "%MAP";
  EXPECT_EQ(ExpandToolPlaceholders("n=%NAME|%IPPORT|%GAME|%PASSWORD|%MAP|%OTHER", &r),
            "n=evil %PASSWORD \"x\"; rm|127.0.0.5:27015|Counter-Strike|%MAP|de_dust|%OTHER");
  EXPECT_EQ(ExpandToolPlaceholders("%NAME %IPPORT", nullptr), "%NAME %IPPORT");
}

TEST(LaunchRules, AnticheatTexts) {
  EXPECT_EQ(AnticheatQuestion(0, 1, "http://pb.example"),
            "This Server needs the Anticheat tool \"PunkBuster\" (http://pb.example Modus : Required).\n\n Do you "
            "want to start PunkBuster now?");
  EXPECT_EQ(AnticheatQuestion(2, 2, ""),
            "This Server uses the Anticheat tool \"Cheating Death\" (Modus : Optional).\n\n Do you want to start "
            "Cheating Death now?");
  EXPECT_EQ(AnticheatQuestion(0, 0x10, "x"), "Do you want to start the Anticheat tool \"PunkBuster\"?");
  const std::string tail =
      "\n\nYou haven't set the Path to PunkBuster until now.\n\nIf you want to set the Path now click OK.\nIf you "
      "dont wont to set the Path click Cancel\n\nIf you haven't installed PunkBuster download the tool";
  EXPECT_EQ(AnticheatMissingPathText(0, 0x10, ""), "Can't start the Anticheat tool \"PunkBuster\"" + tail + "\n\n");
  EXPECT_EQ(AnticheatMissingPathText(0, 1, "http://pb.example"),
            "This Server needs the Anticheat tool \"PunkBuster\" (http://pb.example Modus : Required)." + tail +
                " from http://pb.example\n\n");
  EXPECT_EQ(AnticheatMissingPathCaption(1), "Do want to set the Path to Paladin ?");
  EXPECT_EQ(GamePriority(1), ChildPriority::Idle);
  EXPECT_EQ(GamePriority(3), ChildPriority::High);
  EXPECT_EQ(GamePriority(4), ChildPriority::RealTime);
  EXPECT_EQ(GamePriority(2), ChildPriority::Normal);
}
