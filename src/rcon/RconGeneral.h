#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "rcon/RconControls.h"
#include "rcon/RconTypes.h"

class CRconSession;
struct ServerRecord;

// The widgets of the General page (and, through the control states, of all
// rcon pages). Null view: nothing is shown (tests, probe).
class RconGeneralView {
 public:
  virtual ~RconGeneralView() = default;
  // Copies the edits (password, log-to address, port, "Remember Password") in.
  virtual void ReadControls() {}
  // Shows the page's texts and flags.
  virtual void ShowFields() {}
  virtual void ApplyControls(const RconControlStates&) {}
};

// The General page without its widgets: the server the session is about,
// connect and disconnect, the state texts and the address detections.
class CRconGeneral {
 public:
  explicit CRconGeneral(CRconSession& session) : m_session(session) {}

  // Settings of the page ("Remember Password", log-to address and port).
  void LoadSettings();
  void StorePageSettings();

  void ToggleConnection();
  // The disconnect path (also the connect time-out's and the window's teardown).
  void Disconnect();
  void RefreshConnectionState();
  void UpdateControls(bool connected);
  void ResetConnectionPages();
  // What a session read (its texts, the pages' values and rows) goes before
  // the next one starts, however the last one ended.
  void ForgetSessionReadings();
  void OnDetectInternetIp();
  void OnDetectLanIp();
  void OnPasswordChanged();
  // The main window hands the selected server over (force: keep the page's
  // server, take only the texts).
  void TakeServer(const ServerRecord& record, bool force);

  bool AdminModPresent() const { return !adminModText.empty(); }
  bool ClanModPresent() const { return !clanModText.empty(); }
  bool IsServer(const ServerRecord& record) const;

  RconGeneralView* view = nullptr;
  // Stores a remembered password in the selected server's record.
  std::function<void(uint32_t ip, int32_t port, const std::string& password)> storeServerPassword;
  // Hands the main window's selected server to the page again (after a disconnect).
  std::function<void()> reselectServer;
  // The log page's state (until it exists: never running).
  std::function<bool()> logRunning;

  int sheetCreated = 0;
  uint32_t serverIp = 0;
  std::string currentLogAddress;
  uint32_t currentLogPort = 0;
  int32_t stateCopy = -1;
  int32_t reasonCopy = -1;
  int32_t serverPort = -1;  // -1: no server
  std::string serverAddress;
  std::string serverText;   // "address:port"
  std::string hostName;
  std::string statusText = "Not Connected";
  std::string password;
  std::string challengeText;
  int rememberPassword = 1;
  std::string versionText;
  std::string logToAddress;
  uint32_t logPort = 7130;
  std::string adminModText;
  std::string logAddressText;
  std::string clanModText;
  std::string pelluxText;
  int pelluxFlag = 0;
  int pelluxWord = 0;
  std::string gameDir;
  std::string connectButtonText = "Connect";
  bool passwordEnabled = true;

 private:
  bool LogIsRunning() const { return logRunning && logRunning(); }
  CRconSession& m_session;
};
