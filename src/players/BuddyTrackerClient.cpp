#include "players/BuddyTrackerClient.h"

#include <algorithm>

#include "platform/Clock.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerCodec.h"

namespace {

constexpr int64_t kAnswersResendMs = 4000;
constexpr int64_t kPendingLimitMs = 2000;
constexpr int64_t kLoginRetryMs = 2000;
constexpr int64_t kLoginPauseMs = 180000;
constexpr int64_t kMinLoginIntervalMs = 2000;
constexpr int64_t kMaxLoginIntervalMs = 3600000;
constexpr int kLoginTries = 4;
constexpr size_t kMinPassword = 4;

}  // namespace

CBuddyTrackerClient::CBuddyTrackerClient(TrackerSeams seams, TrackerUser user, CBuddyList& buddies,
                                         CServerTable* servers)
    : m_seams(std::move(seams)), m_user(user), m_buddies(buddies), m_servers(servers) {}

int32_t CBuddyTrackerClient::OwnUserId() const {
  return m_user.id != 0 && !m_user.password.empty() ? m_user.id : 0;
}

void CBuddyTrackerClient::Post(std::function<void()> fn) {
  if (m_seams.post)
    m_seams.post(std::move(fn));
  else
    fn();
}

// --- sending ------------------------------------------------------------------------

int CBuddyTrackerClient::Send(const std::string& payload) {
  if (!Enabled() || payload.empty()) return -1;
  const uint8_t seed = tracker::SeedForTime(m_seams.clock.WallSeconds(), m_seedGenerator);
  std::optional<std::string> datagram = tracker::EncodeRequest(payload, tracker::RequestFlag(payload[0]), seed);
  if (!datagram) return -1;
  // Each request's three pings and then its datagram, before the next request's.
  for (int i = 0; i < 3; ++i) m_queue.emplace_back(tracker::kPing);
  m_queue.push_back(*datagram);
  Pump();
  return static_cast<int>(datagram->size());
}

void CBuddyTrackerClient::Pump() {
  const int64_t now = m_seams.clock.MonotonicMs();
  while (!m_queue.empty()) {
    if (now < m_nextSendMs) {
      if (m_seams.wake) m_seams.wake(static_cast<int>(m_nextSendMs - now));
      return;
    }
    const std::string bytes = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_seams.send) m_seams.send(bytes, m_endpoint);
    if (bytes == tracker::kPing) m_nextSendMs = now + tracker::kPingPauseMs;
  }
}

int CBuddyTrackerClient::SendRegistration(const tracker::UserFields& user, bool change) {
  return Send(change ? tracker::ChangeDetailsPayload(static_cast<uint32_t>(m_user.id), m_user.password, user)
                     : tracker::RegistrationPayload(user));
}

int CBuddyTrackerClient::SendDetailsRequest(uint32_t userId) { return Send(tracker::DetailsRequestPayload(userId)); }

int CBuddyTrackerClient::SendLogin(uint32_t userId, const std::string& password) {
  ++loginSequence;
  return Send(tracker::LoginPayload(userId, loginSequence, password));
}

int CBuddyTrackerClient::SendSearch(const tracker::SearchFields& search) {
  return Send(tracker::SearchPayload(search));
}

int CBuddyTrackerClient::SendAddBuddy(uint32_t otherId, const std::string& reason, bool needsAuthorization) {
  return Send(tracker::AddBuddyPayload(needsAuthorization, static_cast<uint32_t>(m_user.id), otherId,
                                       m_user.password, reason));
}

int CBuddyTrackerClient::SendRemoveBuddy(uint32_t otherId) {
  if (m_user.id == 0) return -1;
  if (pendingOp == TrackerOp::kNone) {
    pendingOp = TrackerOp::kRemove;
    pendingStamp = m_seams.clock.MonotonicMs();
  }
  return Send(tracker::RemoveBuddyPayload(static_cast<uint32_t>(m_user.id), otherId, m_user.password));
}

int CBuddyTrackerClient::SendAuthAnswers(const std::string* answers) {
  if (answers) m_lastAnswers = tracker::AuthAnswersPayload(static_cast<uint32_t>(m_user.id), *answers);
  if (m_lastAnswers.empty()) return -1;
  return Send(m_lastAnswers);
}

void CBuddyTrackerClient::SetKeepAliveInterval() {
  switch (lastLetter) {
    case 'B':
      keepAliveCount = 0;
      keepAliveInterval = 300;
      break;
    case 'z': keepAliveInterval = keepAliveCount == 0 ? 60 : keepAliveCount == 1 ? 40 : 30; break;
    case 's':
    case 'w': keepAliveInterval = keepAliveCount <= 2 ? 60 : keepAliveCount <= 8 ? 30 : 240; break;
    default: break;
  }
}

int CBuddyTrackerClient::SendStatus(char letter, const tracker::StatusServer* server) {
  if (m_user.id == 0 || m_user.password.empty()) {
    statusStamp = 0;
    return -1;
  }
  lastLetter = letter;
  SetKeepAliveInterval();
  int result;
  if ((letter == 's' || letter == 'w') && !server) {
    // A keep-alive of a game report: the same report again.
    result = m_lastStatus.empty() ? -1 : Send(m_lastStatus);
  } else {
    m_lastStatus = tracker::StatusPayload(letter, static_cast<uint32_t>(m_user.id), m_user.password, server);
    result = Send(m_lastStatus);
    if (letter == 'w') {
      Send(m_lastStatus);
      Send(m_lastStatus);
    }
  }
  statusStamp = m_seams.clock.MonotonicMs();
  return result;
}

void CBuddyTrackerClient::ReportGameStart(const tracker::StatusServer& server, bool announceWatch, bool invisible) {
  if (invisible) return;
  keepAliveCount = 0;
  SendStatus(announceWatch ? 'w' : 's', &server);
}

void CBuddyTrackerClient::ReportGameEnd(bool invisible) {
  if (invisible) return;
  keepAliveCount = 0;
  SendStatus('B', nullptr);
}

void CBuddyTrackerClient::StartLoginAs(uint32_t id, const std::string& password) {
  candidateId = id;
  candidatePassword = password;
  pendingOp = TrackerOp::kLogin;
  const int64_t now = m_seams.clock.MonotonicMs();
  pendingStamp = now;
  loginIntervalMs = kLoginRetryMs;
  loginStamp = now;  // the old user's series waits: its login would outdate this one
  loginTries = 0;
  received = 0;
  SendLogin(id, password);
}

void CBuddyTrackerClient::StartRegistration(const tracker::UserFields& user, bool change) {
  candidateId = 0;
  candidatePassword = user.password;
  pendingOp = TrackerOp::kRegister;
  pendingStamp = m_seams.clock.MonotonicMs();
  SendRegistration(user, change);
}

void CBuddyTrackerClient::StartOwnDetails() {
  if (m_user.id == 0 || Pending()) return;
  pendingOp = TrackerOp::kOwnDetails;
  pendingStamp = m_seams.clock.MonotonicMs();
  SendDetailsRequest(static_cast<uint32_t>(m_user.id));
}

void CBuddyTrackerClient::RequestDetails(int32_t userId) {
  if (userId == 0 || Pending()) return;
  pendingOp = TrackerOp::kBuddyDetails;
  pendingStamp = m_seams.clock.MonotonicMs();
  SendDetailsRequest(static_cast<uint32_t>(userId));
}

// --- the tick -----------------------------------------------------------------------

void CBuddyTrackerClient::Tick(bool ready, bool invisible) {
  if (!Enabled()) return;
  const int64_t now = m_seams.clock.MonotonicMs();
  if (answersStamp > 0 && now - answersStamp > kAnswersResendMs) {
    answersStamp = now;
    SendAuthAnswers(nullptr);
  }
  if (statusStamp != 0 && !invisible && now - statusStamp > int64_t(keepAliveInterval) * 1000) {
    ++keepAliveCount;
    SendStatus(lastLetter, nullptr);
  }
  if (pendingStamp != 0 && now - pendingStamp > kPendingLimitMs) {
    EndPending();
    Post([this] { Ui().Message(kTrackerNoAnswer, kTrackerCaption, PromptIcon::Error); });
  }
  if (m_user.id != 0 && ready && now - loginStamp > loginIntervalMs && m_user.password.size() >= kMinPassword) {
    loginStamp = now;
    if (loginTries >= kLoginTries) {
      loginIntervalMs = kLoginPauseMs;
      loginTries = 0;
      received = 0;
    } else {
      ++loginTries;
      received = 0;
      loginIntervalMs = kLoginRetryMs;
      SendLogin(static_cast<uint32_t>(m_user.id), m_user.password);
    }
  }
  Pump();
}

// --- replies ------------------------------------------------------------------------

void CBuddyTrackerClient::OnTrackerReply(std::string_view datagram, const Endpoint& from, bool gameRunning) {
  if (!Enabled() || !(from == m_endpoint)) return;
  std::optional<tracker::Reply> reply = tracker::DecodeReply(datagram);
  if (!reply) return;
  const std::string_view payload = reply->Payload();
  const int64_t now = m_seams.clock.MonotonicMs();
  switch (reply->letter) {
    case 'A':
      statusStamp = 0;
      lastLetter = 0;
      keepAliveCount = 0;
      keepAliveInterval = 65535;
      break;
    case 'C':
      if (auto requests = tracker::ReadAuthRequests(payload);
          requests && requests->ownId == static_cast<uint32_t>(m_user.id) && m_user.id != 0 && answersStamp == 0 &&
          pendingOp == TrackerOp::kNone && !requests->records.empty())
        OnAuthRequests(*requests);
      break;
    case 'E': answersStamp = 0; break;
    case 'a': OnBuddyList(*reply); break;
    case 'g':
    case 'v': {
      if (pendingOp == TrackerOp::kAdd) EndPending();
      const std::string text = reply->letter == 'g' ? "Successfully added a user to your buddy list"
                                                    : "The user will be added to your buddylist when he/she authorized you";
      Post([this, text] {
        TrackerUi& u = Ui();
        u.AddAcknowledged();
        u.Message(text, "ORV Buddy tracker", PromptIcon::Information);
      });
      break;
    }
    case 'i':
      if (pendingOp == TrackerOp::kRemove) EndPending();
      break;
    case 'k':
      if (auto details = tracker::ReadUserDetails(payload))
        if (details->userId == static_cast<uint32_t>(m_user.id) || pendingOp == TrackerOp::kBuddyDetails)
          OnDetails(*details);
      break;
    case 'n':
    case 'p':
      if (pendingOp == TrackerOp::kRegister && !candidatePassword.empty() && candidateId == 0)
        if (auto id = tracker::ReadUserId(payload)) OnUserAccepted(reply->letter, *id);
      break;
    case 'r':
      if (searchOpen) {
        tracker::SearchResults results;
        if (reply->status != 0)
          if (auto read = tracker::ReadSearchResults(payload)) results = std::move(*read);
        const uint8_t status = reply->status;
        Post([this, status, results] { Ui().SearchReply(status, results); });
      }
      break;
    case 't':
    case 'x':
    case 'y':
      if (gameRunning) {
        keepAliveCount = 0;
        keepAliveInterval = 300;
        lastLetter = 'z';
        statusStamp = now;
      }
      break;
    default: break;
  }
}

void CBuddyTrackerClient::OnBuddyList(const tracker::Reply& reply) {
  const std::string_view payload = reply.Payload();
  if (reply.status == 0) {
    if (payload.empty() || payload[0] != 1) return;
    m_user.password.clear();
    loginTries = 0;
    received = 0;
    loginStamp = 0;
    pendingStamp = 0;
    pendingOp = TrackerOp::kNone;
    Post([this] {
      Ui().Message("Invalid password or user doesn't exist!", "ORV Buddy tracker",
                                      PromptIcon::Error);
    });
    return;
  }
  std::optional<tracker::BuddyListHeader> header = tracker::ReadBuddyListHeader(payload);
  if (!header || header->sequence != loginSequence) return;  // a part for an older login
  int read = 0;
  m_buddies.MergeTrackerBuddyList(reply.bytes, received == 0, m_servers, &read);
  received += static_cast<uint32_t>(read);
  if (pendingOp == TrackerOp::kLogin && candidateId != 0 && !candidatePassword.empty()) {
    m_user.id = static_cast<int>(candidateId);
    m_user.password = candidatePassword;
    candidateId = 0;
    candidatePassword.clear();
    EndPending();
    Post([this] { Ui().RefreshTitle(); });
  }
  if (received >= header->total) {
    loginTries = 0;
    received = 0;
    loginIntervalMs = std::clamp<int64_t>(header->intervalMs, kMinLoginIntervalMs, kMaxLoginIntervalMs);
    loginStamp = m_seams.clock.MonotonicMs();
    m_buddies.DropUnconfirmedTrackerBuddies(m_servers,
                                            [this](const BuddyRecord& r) { Ui().DropTreeItem(r); });
  }
}

void CBuddyTrackerClient::OnAuthRequests(const tracker::AuthRequests& requests) {
  answersStamp = -1;  // collecting
  Post([this, requests] {
    TrackerUi& ui = Ui();
    std::string answers;
    for (const tracker::AuthRequest& rec : requests.records) {
      const bool already = m_buddies.FindTrackerBuddy(static_cast<int32_t>(rec.requesterId)) != nullptr;
      const TrackerUi::AuthChoice choice = ui.AskAuthorization(rec, already);
      tracker::AppendAuthAnswer(answers, rec.requesterId, choice != TrackerUi::AuthChoice::Decline);
      if (choice != TrackerUi::AuthChoice::AuthorizeAndAdd || already) continue;
      std::optional<std::string> reason;
      const bool direct = (rec.flags & 1) != 0;
      if (!direct) {
        reason = ui.AskAddReason(rec);
        if (!reason) continue;
      }
      const int64_t now = m_seams.clock.MonotonicMs();
      pendingOp = TrackerOp::kAdd;
      pendingStamp = now;
      answersStamp = now;
      SendAddBuddy(rec.requesterId, direct ? std::string() : *reason, !direct);
      SendAuthAnswers(&answers);
      return;  // the remaining requests come again with the tracker's next 'C'
    }
    if (answers.empty()) {
      answersStamp = 0;
      return;
    }
    answersStamp = m_seams.clock.MonotonicMs();
    SendAuthAnswers(&answers);
  });
}

void CBuddyTrackerClient::OnDetails(const tracker::UserDetails& details) {
  // Details answer only a details request: a login or add waiting for its own
  // reply stays pending.
  const int op = pendingOp;
  if (op != TrackerOp::kOwnDetails && op != TrackerOp::kBuddyDetails) return;
  EndPending();
  if (op == TrackerOp::kOwnDetails)
    Post([this, details] { Ui().OpenOwnDetails(details); });
  else if (op == TrackerOp::kBuddyDetails)
    Post([this, details] { Ui().OpenBuddyDetails(details); });
}

std::string CBuddyTrackerClient::WelcomeText(uint32_t id) const {
  std::string text = "Welcome to ORV's buddy tracking system!\n\nYour buddy ID is " + std::to_string(id) +
                     ".\nTell your friends this ID so they can add you to their buddy list!\nYou can add your "
                     "friends to your buddy list using the search function.";
  if (!webBase.empty())
    text += "\nYour online state my also be viewed on ORV's website at " + webBase + "/player.php?use=view&id=" +
            std::to_string(id) + " according to your authorizing settings.";
  return text;
}

void CBuddyTrackerClient::OnUserAccepted(char letter, uint32_t id) {
  m_user.id = static_cast<int>(id);
  m_user.password = candidatePassword;
  candidatePassword.clear();
  candidateId = 0;
  EndPending();
  const std::string text = letter == 'n' ? WelcomeText(id) : std::string("Your details where changed successful!");
  Post([this, text] {
    TrackerUi& ui = Ui();
    ui.RefreshTitle();
    ui.Message(text, kTrackerCaption, PromptIcon::Information);
  });
}
