#pragma once
// The buddy tracker client: requests out through the query socket, replies in
// through OnTrackerReply, and the time-outs, login series and status reports
// run by the tick on the injected clock. Off (nothing sent) while no endpoint
// is set.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/DatagramSocket.h"
#include "platform/Prompt.h"
#include "players/BuddyTrackerCodec.h"
#include "players/BuddyTrackerLink.h"
#include "players/BuddyTrackerMessages.h"

class CBuddyList;
class CServerTable;
class Clock;
struct BuddyRecord;
struct ServerRecord;

// Pending tracker operations.
namespace TrackerOp {
constexpr int kNone = 0;
constexpr int kOwnDetails = 1;
constexpr int kLogin = 3;
constexpr int kBuddyDetails = 4;
constexpr int kRemove = 5;
constexpr int kAdd = 11;
constexpr int kRegister = 15;
}  // namespace TrackerOp

inline constexpr const char* kTrackerCaption = "ORV buddy tracker";
inline constexpr const char* kTrackerNoAnswer =
    "Could not get a response form ORVs master server\r\nPlease try it later again";

// What the client asks of the windows. Everything but DropTreeItem runs from
// the tick's queue, never inside the receive handler.
class TrackerUi {
 public:
  virtual ~TrackerUi() = default;
  virtual void Message(const std::string& text, const std::string& caption, PromptIcon icon) {}
  virtual void RefreshTitle() {}
  // 'k' for the own details (mode 1 of the user dialog) or a buddy's.
  virtual void OpenOwnDetails(const tracker::UserDetails& details) {}
  virtual void OpenBuddyDetails(const tracker::UserDetails& details) {}
  // 'C': the client runs the answers through AskAuthorization.
  enum class AuthChoice { Decline, Authorize, AuthorizeAndAdd };
  virtual AuthChoice AskAuthorization(const tracker::AuthRequest& request, bool alreadyBuddy) {
    return AuthChoice::Decline;
  }
  // A reason for an add that needs authorisation; nothing when cancelled.
  virtual std::optional<std::string> AskAddReason(const tracker::AuthRequest& request) { return std::nullopt; }
  // The open search dialog's reply and add acknowledgement.
  virtual void SearchReply(uint8_t status, const tracker::SearchResults& results) {}
  virtual void AddAcknowledged() {}
  // Right away: a buddy leaves the list.
  virtual void DropTreeItem(const BuddyRecord& buddy) {}
};

struct TrackerSeams {
  const Clock& clock;
  // One datagram to the tracker through query socket 0.
  std::function<bool(const std::string& bytes, const Endpoint& to)> send;
  // Asks for Pump() after `ms` (the program: a single-shot timer); null: the tick pumps.
  std::function<void(int ms)> wake;
  // Runs a window step once the current handler has returned.
  std::function<void(std::function<void()>)> post;
};

// What the client reads of the rest of the program.
struct TrackerUser {
  int& id;                // "buddyt_id"
  std::string& password;  // "buddyt_pw"
  int& flags;             // "buddyt_flags"
};

class CBuddyTrackerClient final : public BuddyTrackerLink {
 public:
  CBuddyTrackerClient(TrackerSeams seams, TrackerUser user, CBuddyList& buddies, CServerTable* servers);

  // Address 0 switches the client off.
  void SetEndpoint(const Endpoint& endpoint) { m_endpoint = endpoint; }
  const Endpoint& TrackerEndpoint() const { return m_endpoint; }
  bool Enabled() const { return m_endpoint.addr != 0 && m_endpoint.port != 0; }
  void SetUi(TrackerUi* ui) { m_ui = ui; }
  // The base address of the tracker's web site ("" leaves the sentence out).
  std::string webBase;

  // The tick's step: answers resend, keep-alive, time-out, login series.
  // `ready`: the server manager is Ready; `invisible`: "IM_invisible".
  void Tick(bool ready, bool invisible);
  // Sends what is due in the send queue (pings paced 10 ms apart).
  void Pump();
  size_t QueuedDatagrams() const { return m_queue.size(); }

  // A datagram from the tracker endpoint (the socket checked the sender).
  void OnTrackerReply(std::string_view datagram, const Endpoint& from, bool gameRunning);

  // --- requests (each: three pings, then the datagram). -1: not sent.
  int SendRegistration(const tracker::UserFields& user, bool change);
  int SendDetailsRequest(uint32_t userId);
  int SendLogin(uint32_t userId, const std::string& password);
  int SendSearch(const tracker::SearchFields& search);
  int SendAddBuddy(uint32_t otherId, const std::string& reason, bool needsAuthorization);
  int SendRemoveBuddy(uint32_t otherId);
  // Resends the last answers when `answers` is null.
  int SendAuthAnswers(const std::string* answers);
  // 's'/'w' without a server resend the last report unchanged.
  int SendStatus(char letter, const tracker::StatusServer* server);
  // Game start ('s', or 'w' with OnRunGame 2) and end ('B').
  void ReportGameStart(const tracker::StatusServer& server, bool announceWatch, bool invisible);
  void ReportGameEnd(bool invisible);

  // Login as another user ("Change current buddy tracker user").
  void StartLoginAs(uint32_t id, const std::string& password);
  // Registration or change of details: the password waits as candidate.
  void StartRegistration(const tracker::UserFields& user, bool change);
  void StartOwnDetails();

  // BuddyTrackerLink
  int32_t OwnUserId() const override;
  bool Pending() const override { return pendingOp != TrackerOp::kNone; }
  void RemoveBuddy(int32_t userId) override { SendRemoveBuddy(static_cast<uint32_t>(userId)); }
  void RequestDetails(int32_t userId) override;
  // 0 while the tracker commands may run; the menu greys them otherwise.
  int State() const { return !Enabled() ? -1 : pendingOp; }

  // Client state (public for the tick's tests).
  int64_t answersStamp = 0;  // -1 while answers are being collected
  int64_t statusStamp = 0;
  int keepAliveCount = 0;
  int keepAliveInterval = 0;  // seconds
  char lastLetter = 0;
  uint32_t received = 0;
  int loginTries = 0;
  int64_t loginIntervalMs = 0;
  int64_t loginStamp = 0;
  int64_t pendingStamp = 0;
  int pendingOp = TrackerOp::kNone;
  uint32_t candidateId = 0;
  std::string candidatePassword;
  uint32_t loginSequence = 0;
  bool searchOpen = false;

 private:
  int Send(const std::string& payload);
  void Post(std::function<void()> fn);
  void EndPending() {
    pendingOp = TrackerOp::kNone;
    pendingStamp = 0;
  }
  void OnBuddyList(const tracker::Reply& reply);
  void OnAuthRequests(const tracker::AuthRequests& requests);
  void OnDetails(const tracker::UserDetails& details);
  void OnUserAccepted(char letter, uint32_t id);
  void SetKeepAliveInterval();
  std::string WelcomeText(uint32_t id) const;

  TrackerSeams m_seams;
  TrackerUser m_user;
  CBuddyList& m_buddies;
  CServerTable* m_servers;
  TrackerUi* m_ui = nullptr;
  TrackerUi m_noUi;
  // The window's questions and notices; without one, their quiet defaults.
  TrackerUi& Ui() { return m_ui ? *m_ui : m_noUi; }
  Endpoint m_endpoint{};
  std::deque<std::string> m_queue;  // pings and datagrams in send order
  int64_t m_nextSendMs = 0;
  uint32_t m_seedGenerator = 0;
  std::string m_lastStatus;   // payload of the last status report
  std::string m_lastAnswers;  // payload of the last answers
};
