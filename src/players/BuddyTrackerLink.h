#pragma once
#include <cstdint>
#include <string>

// What the buddy window asks of the buddy tracker client. The defaults do
// nothing, for a program without a tracker endpoint (and for tests).
class BuddyTrackerLink {
 public:
  virtual ~BuddyTrackerLink() = default;
  // The own tracker user id while an id and a password are set; else 0.
  virtual int32_t OwnUserId() const { return 0; }
  // True while a tracker request waits for its answer.
  virtual bool Pending() const { return false; }
  // Asks the tracker to drop a buddy from the user's list ('j').
  virtual void RemoveBuddy(int32_t userId) {}
  // Asks for a buddy's details; the details dialog opens with the answer.
  virtual void RequestDetails(int32_t userId) {}
  // Id and password set and nothing pending: the tracker commands may run.
  bool Ready() const { return OwnUserId() != 0 && !Pending(); }
};

// The link before the tracker client exists: knows the stored user and
// nothing else.
class StoredTrackerUser final : public BuddyTrackerLink {
 public:
  StoredTrackerUser(const int& userId, const std::string& password) : m_id(userId), m_password(password) {}
  int32_t OwnUserId() const override { return m_id != 0 && !m_password.empty() ? m_id : 0; }

 private:
  const int& m_id;
  const std::string& m_password;
};
