#include "chess/ChessThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

ChessThread::ChessThread(const std::atomic<int>& searchDepth)
    : searchDepth_(searchDepth), searcher_(std::make_unique<engine::Searcher>()) {
  thread_ = std::thread([this] { Execute(); });
}

ChessThread::~ChessThread() {
  stop_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    terminate_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void ChessThread::SetWakeup(std::function<void()> wakeup) {
  std::lock_guard<std::mutex> lock(wakeupMutex_);
  wakeup_ = std::move(wakeup);
}

void ChessThread::Start(uint64_t generation, const engine::Position& pos) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = pos;
    requestGeneration_ = generation;
    hasRequest_ = true;
    hasResult_ = false;
  }
  cv_.notify_all();
}

void ChessThread::StopSearch() {
  stop_ = true;
  std::unique_lock<std::mutex> lock(mutex_);
  hasRequest_ = false;
  cv_.wait(lock, [this] { return !busy_; });
  hasResult_ = false;
  stop_ = false;
}

bool ChessThread::TakeResult(EngineResult& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!hasResult_) return false;
  out = result_;
  hasResult_ = false;
  return true;
}

bool ChessThread::WaitResult(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return hasResult_ || (!busy_ && !hasRequest_); }) &&
         hasResult_;
}

void ChessThread::SetNice(int nice) {
  nice_ = nice;
  ApplyNice();
}

void ChessThread::ApplyNice() {
  int tid = tid_.load();
  // Best effort: raising the priority again may need privileges.
  if (tid != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice_.load());
}

void ChessThread::Execute() {
  tid_ = static_cast<int>(syscall(SYS_gettid));
  ApplyNice();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return terminate_ || hasRequest_; });
    if (terminate_) break;
    engine::Position pos = request_;
    const uint64_t generation = requestGeneration_;
    hasRequest_ = false;
    busy_ = true;
    lock.unlock();

    engine::SearchResult found = searcher_->Think(pos, searchDepth_.load(), stop_, &searchDepth_);

    lock.lock();
    busy_ = false;
    const bool posted = !found.stopped && !stop_;
    if (posted) {
      result_.generation = generation;
      result_.search = std::move(found);
      hasResult_ = true;
    }
    cv_.notify_all();
    if (posted) {
      lock.unlock();
      {
        std::lock_guard<std::mutex> wakeLock(wakeupMutex_);
        if (wakeup_) wakeup_();
      }
      lock.lock();
    }
  }
}
