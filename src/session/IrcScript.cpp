#include "session/IrcScript.h"

#include <cstdio>
#include <vector>

#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/TextReplace.h"
#include "platform/IrcClientDriver.h"
#include "platform/Prompt.h"
#include "rcon/IrcMarkup.h"

std::unique_ptr<ServerRecord> g_ircJoinedServer;

namespace {

// A server's text as outside text, without any control character (no Enter
// typed into Trillian, no colour codes of its own).
std::string ServerValue(std::string_view value) {
  std::string plain;
  plain.reserve(value.size());
  for (char c : value)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) plain += c;
  return IrcOutsideText(plain);
}

// "<address>:<port>" ("%s:%u").
std::string WithPort(const std::string& address, int32_t port) {
  return address + ":" + std::to_string(static_cast<uint32_t>(port));
}

std::string IpPort(const ServerRecord& r) {
  const std::string address = ServerValue(r.addressText);
  if ((r.publicPassword & 1) && r.passwordMark == 'p' && !r.joinPassword.empty())
    return "orv://" + ServerValue(r.joinPassword) + "@" + WithPort(address, r.port);
  return "orv://" + WithPort(address, r.port);
}

std::string PublishedPassword(const ServerRecord& r) {
  if (r.publicPassword & 1) {
    if (r.passwordMark != 'p') return {};
    return r.joinPassword.empty() ? "(password required)" : "(password: " + ServerValue(r.joinPassword) + ")";
  }
  return r.passwordMark == 'p' ? "(password required)" : "";
}

struct Placeholder {
  std::string_view name;
  std::string value;
};

std::vector<Placeholder> Placeholders(const ServerRecord* r, const IrcProgramValues* program) {
  std::vector<Placeholder> list = {
      {"%TRIGGER_TIME", "\xA7ORV.Trigger.Awaytime\xA7"},
      {"%TRIGGER_QUERIES_GES", "\xA7ORV.Trigger.Querries.ges\xA7"},
      {"%TRIGGER_QUERIES", "\xA7ORV.Trigger.Querries.akt\xA7"},
  };
  if (r) {
    char players[32];
    std::snprintf(players, sizeof players, "%u/%u", static_cast<unsigned>(r->players),
                  static_cast<unsigned>(r->maxPlayers));
    list.insert(list.end(), {
                                {"%NAME", ServerValue(r->info.hostName)},
                                {"%GAMEDIR", ServerValue(r->info.gameDir)},
                                {"%GAME", ServerValue(r->info.description)},
                                {"%ANTICHEATS", ServerValue(r->addonSummary)},
                                {"%MAP", ServerValue(r->info.map)},
                                {"%PASSWORD", ServerValue(r->joinPassword)},
                                {"%IPPORT_WOORV", WithPort(ServerValue(r->addressText), r->port)},
                                {"%IPPORT", IpPort(*r)},
                                {"%PPASSWORD", PublishedPassword(*r)},
                                {"%PLAYERS", players},
                                {"%IP", ServerValue(r->addressText)},
                            });
  }
  if (program) {
    list.push_back({"%ORV_VERSION", StripIrcMarkers(program->versionText)});
    list.push_back({"%TRIGGER_NAME", StripIrcMarkers(program->triggerName)});
  }
  return list;
}

std::string_view LeftTrim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  return t;
}

// A line for a command: a text that begins with "/" but is not a "/me ".
bool IsCommandLine(std::string_view line) {
  if (line.empty() || line[0] != '/') return false;
  return !(line.size() >= 4 && (line[1] == 'm' || line[1] == 'M') && (line[2] == 'e' || line[2] == 'E') &&
           line[3] == ' ');
}

// Each line left-trimmed; empty ones are skipped.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string_view line = LeftTrim(text.substr(start, stop - start));
    if (!line.empty()) f(line);
    start = stop + 1;
  }
}

// Every line finished and ended by `end`.
std::string FinishLines(std::string_view text, char end) {
  std::string out;
  ForEachLine(text, [&](std::string_view line) { out += FinishIrcScriptLine(line) + end; });
  return out;
}

// The commands go to the status window, the rest to the channels; which is
// which follows the template's own text.
void SplitLines(std::string text, std::string& channelText, std::string& commands, char end) {
  ReplaceAll(text, "/ame", "/me");
  ReplaceAll(text, "/amsg", "");
  ReplaceAll(text, "\r", "");
  ForEachLine(text, [&](std::string_view line) {
    (IsCommandLine(line) ? commands : channelText) += FinishIrcScriptLine(line) + end;
  });
}

// Two lines for a variable of the program's mIRC scripts: the value with
// every "§" and "|" (and a server's "$" and "%") as codes, then the line that
// turns the codes back inside the variable. In the coded value every "§"
// starts a code, but the one closing a "§124§", whose pair comes first, so
// "$replace" (one pair after another) meets nothing but whole codes; "§"
// comes back last, so nothing decoded is decoded again.
std::string SetVariable(const std::string& name, std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  ReplaceAll(value, "\xA7", kIrcCodeSection);
  ReplaceAll(value, "|", kIrcCodeBar);
  return "//set " + name + " " + value + "\n//set " + name + " $replace(" + name + "," + kIrcCodeBar +
         ",$chr(124)," + kIrcCodeDollar + ",$chr(36)," + kIrcCodePercent + ",$chr(37)," + kIrcCodeSection +
         ",$chr(167))\n";
}

std::vector<std::string> TriggerResponses(const CSettingsRecord& s) {
  std::string text;
  ReadSettingString(text, "IRC_Skript_triggerresponse", s.m_ircTriggerResponseDefault);
  ReplaceAll(text, "\\n", "\n");
  while (!text.empty() && (text.back() == '\t' || text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t stop = text.find('\n', start);
    lines.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
    if (stop == std::string::npos) break;
    start = stop + 1;
  }
  return lines;
}

void CopyJoinedServer(const ServerRecord& from, ServerRecord& to) {
  to.info.hostName = from.info.hostName;
  to.info.gameDir = from.info.gameDir;
  to.info.description = from.info.description;
  to.info.map = from.info.map;
  to.joinPassword = from.joinPassword;
  to.port = from.port;
  to.addressText = from.addressText;
  to.publicPassword = from.publicPassword;
  to.passwordMark = from.passwordMark;
}

}  // namespace

std::string& IrcKindText(CSettingsRecord& s, IrcText which, IrcServerKind kind) {
  std::string* texts[3][3] = {{&s.m_IRC_beforeMsg0, &s.m_IRC_beforeMsg1, &s.m_IRC_beforeMsg2},
                              {&s.m_IRC_awayMsg0, &s.m_IRC_awayMsg1, &s.m_IRC_awayMsg2},
                              {&s.m_IRC_afterMsg0, &s.m_IRC_afterMsg1, &s.m_IRC_afterMsg2}};
  return *texts[static_cast<int>(which)][kind];
}

const std::string& IrcKindText(const CSettingsRecord& s, IrcText which, IrcServerKind kind) {
  return IrcKindText(const_cast<CSettingsRecord&>(s), which, kind);
}

IrcServerKind IrcServerKindOf(const ServerRecord& r) {
  if (r.passwordMark != 'p') return 0;
  return (r.publicPassword & 1) ? 2 : 1;
}

std::string ExpandPlaceholders(std::string_view text, const ServerRecord* record, bool plain,
                               const IrcProgramValues* program) {
  const std::vector<Placeholder> list = Placeholders(record, program);
  const std::string own = StripIrcMarkers(text);
  std::string out;
  out.reserve(own.size() + 64);
  for (size_t i = 0; i < own.size();) {
    const Placeholder* best = nullptr;
    if (own[i] == '%')
      for (const Placeholder& p : list)
        if (own.compare(i, p.name.size(), p.name) == 0 && (!best || p.name.size() > best->name.size())) best = &p;
    if (best) {
      out += best->value;
      i += best->name.size();
    } else {
      out += own[i++];
    }
  }
  return ConvertMarkupToMirc(out, plain);
}

std::string FinishIrcScriptLine(std::string_view line) { return FinishIrcLine(line, EvaluatedLines::AsCodes); }

int PrepareIrcScript(const CSettingsRecord& s, const std::string& versionText, int mode, const ServerRecord* record,
                     IrcScriptTexts& texts) {
  texts = {};
  if (s.m_IRC_flags & IrcFlag::kDisabled) return kIrcSupportOff;
  if (mode == kIrcJoin) {
    if (!record) return kIrcNoServer;
    if (!g_ircJoinedServer) g_ircJoinedServer = std::make_unique<ServerRecord>();
    CopyJoinedServer(*record, *g_ircJoinedServer);
  } else {
    if (!g_ircJoinedServer) return kIrcNoServer;
    record = g_ircJoinedServer.get();
  }
  IrcProgramValues program{versionText, ""};
  ReadSettingString(program.triggerName, "IRC_Skript_triggername", "! $+ $me");
  const IrcServerKind kind = IrcServerKindOf(*record);
  auto on = [&](int bit) { return (s.m_IRC_flags & IrcFlag::ForKind(bit, kind)) != 0; };
  auto expand = [&](const std::string& text, bool plain) {
    return TrimToLineBlock(ExpandPlaceholders(text, record, plain, &program));
  };

  std::string mircText, plainText, script;
  if (mode == kIrcLeave) {
    script =
        "//UNSET %ORV.TRIGGER.ANSWER_0\n//UNSET %ORV.TRIGGER.ANSWER_1\n//UNSET %ORV.TRIGGER.ANSWER_2\n"
        "//UNSET %ORV.TRIGGER.ANSWER_3\n//UNSET %ORV.TRIGGER.ANSWER_4\n//UNSET %ORV.TRIGGER.ANSWER.ANZ\n"
        "/orvdisconnect\n";
    if (on(IrcFlag::kAway)) texts.awayCommand = "/away\n";
    if (on(IrcFlag::kAfter)) {
      mircText = expand(IrcKindText(s, IrcText::After, kind), false);
      plainText = expand(IrcKindText(s, IrcText::After, kind), true);
    }
  } else {
    if (on(IrcFlag::kBefore)) {
      mircText = expand(IrcKindText(s, IrcText::Before, kind), false);
      plainText = expand(IrcKindText(s, IrcText::Before, kind), true);
    }
    if (on(IrcFlag::kAway)) {
      // The away text is one line, whatever the setting holds.
      std::string away = ExpandPlaceholders(IrcKindText(s, IrcText::Away, kind), record, false, &program);
      for (char& c : away)
        if (c == '\r' || c == '\n') c = ' ';
      texts.awayCommand = FinishLines(TrimToLineBlock("/away " + away), '\n');
      std::string trimmed = TrimToLineBlock(away);
      if (!trimmed.empty()) trimmed.pop_back();
      script += SetVariable("%ORV.awaymessage", trimmed);
    }
    script += "//set %ORV.skripts.nicktrigger.echo " + std::to_string(s.m_IRC_skript_logtype) + "\n";
    script += SetVariable("%ORV.TRIGGER.SERVERNAME", ServerValue(record->info.hostName));
    script += SetVariable("%ORV.TRIGGER.SERVERIPPORT", IpPort(*record));
    script += SetVariable("%ORV.TRIGGER.NAME", StripIrcMarkers(program.triggerName));
    if (s.m_IRC_flags & IrcFlag::kChangeNick)
      script += SetVariable("%ORV.changeto.Nick", StripIrcMarkers(s.m_IRC_script_changenick));
    else
      script += "//unset %ORV.changeto.Nick \n";
    const std::vector<std::string> responses = TriggerResponses(s);
    for (size_t i = 0; i < responses.size(); ++i)
      script += SetVariable("%ORV.TRIGGER.ANSWER_" + std::to_string(i),
                            ExpandPlaceholders(responses[i], record, false, &program));
    script += "//set %ORV.TRIGGER.ANSWER.ANZ " + (responses.empty() ? "" : std::to_string(responses.size() - 1)) +
              "\n/orvconnect\n";
  }
  texts.scriptBlock = FinishLines(script, '\n');
  if (mode == kIrcLeave) g_ircJoinedServer.reset();

  SplitLines(mircText, texts.mircChannelText, texts.commandLines, '\n');
  SplitLines(plainText, texts.trillianChannelText, texts.trillianStatusText, '\r');
  texts.commandLines += FinishLines(ExpandPlaceholders("//set %ORVversion %ORV_VERSION\n", nullptr, false, &program), '\n');
  return 1;
}

int BuildIrcScript(const CSettingsRecord& s, DesktopMessaging& desktop, const std::string& versionText, int mode,
                   const ServerRecord* record) {
  IrcScriptTexts texts;
  const int prepared = PrepareIrcScript(s, versionText, mode, record, texts);
  if (prepared != 1) return prepared;
  IrcDeliveryContext context;
  context.mircChannelText = std::move(texts.mircChannelText);
  context.trillianChannelText = std::move(texts.trillianChannelText);
  context.trillianStatusText = std::move(texts.trillianStatusText);
  context.scriptBlock = std::move(texts.scriptBlock);
  context.commandLines = std::move(texts.commandLines);
  context.awayCommand = std::move(texts.awayCommand);
  context.blacklist = s.m_IRC_channel_blacklist;
  context.whitelist = s.m_IRC_channel_whitelist;
  context.whitelistEnabled = s.m_IRC_whitelist_enable;
  return DeliverToIrcClients(desktop, context);
}

int MircScriptStatus(DesktopMessaging& desktop, const std::string& command) {
  IrcDeliveryContext context;
  context.commandLines = command;
  if (!command.empty() && command.back() != '\n') context.commandLines += '\n';
  context.statusMask = 1;
  DeliverToIrcClients(desktop, context);
  return context.statusMask;
}

void ShowIrcTestError(Prompt& prompt, int code) { prompt.Message(IrcTestErrorText(code), "Test"); }

std::string TestServerDescription(const ServerRecord& r) {
  std::string text;
  if (!(r.passwordMark == 'p' && !(r.publicPassword & 1))) text += "public ";
  if (r.passwordMark == 'p') text += "password protected ";
  return text + "server";
}

ServerRecord MakeTestServer(int type) {
  ServerRecord r;
  r.addressText = "127.0.0.1";
  r.ip = 0x0100007F;  // network order
  r.port = 27193;
  r.joinPassword = "test";
  r.info.hostName = "ORV test server";
  r.info.map = "de_dust";
  r.info.description = "Counterstrike";
  r.info.gameDir = "cstrike";
  if (type == 0 || type == 2) r.publicPassword |= 1;
  if (type == 1 || type == 2) r.passwordMark = 'p';
  if (type == 0) r.passwordMark = ' ';
  return r;
}

void IrcTest(const IrcTestSeams& seams, IrcServerKind kind, int ircFlag) {
  const std::optional<ServerRecord> selected = seams.selectedServer ? seams.selectedServer() : std::nullopt;
  const std::optional<int> type =
      seams.chooseServerType ? seams.chooseServerType(selected ? TestServerDescription(*selected) : "", kind)
                             : std::nullopt;
  if (!type) return;
  std::optional<ServerRecord> sample;
  const ServerRecord* record = nullptr;
  if (*type == 3) {
    record = selected ? &*selected : nullptr;
  } else {
    sample = MakeTestServer(*type);
    record = &*sample;
  }
  // The messengers' invisible mode would hide the test; it comes back after.
  CSettingsRecord& s = seams.settings;
  const int invisible = s.m_IM_invisible;
  s.m_IM_invisible = 0;
  auto run = [&](bool join) {
    if (ircFlag) return seams.buildIrcScript ? seams.buildIrcScript(join ? kIrcJoin : kIrcLeave, record) : 0;
    return seams.applyMessengerStatus ? seams.applyMessengerStatus(join ? record : nullptr, join ? 1 : 0) : 0;
  };
  int result = run(true);
  if (result <= 0) {
    ShowIrcTestError(seams.prompt, result);
  } else {
    seams.prompt.Message(
        "The first part of the test was successful (simulate joinig a game)!\n\nPress the OK button to continue with "
        "the second part (simulate leaving a game)!",
        "Test IRC");
    result = run(false);
    if (result <= 0) {
      ShowIrcTestError(seams.prompt, result);
    } else if (ircFlag) {
      char text[96];
      std::snprintf(text, sizeof text, "Successful transmitted IRC commands to %i channels", result);
      seams.prompt.Message(text, "Test IRC");
    } else {
      seams.prompt.Message("ICQ Test successful!", "Test IRC");
    }
  }
  s.m_IM_invisible = invisible;
}
