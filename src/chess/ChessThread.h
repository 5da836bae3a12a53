#pragma once
// The computer player's worker thread. It sleeps until the board hands it a
// position, searches a private copy and leaves the result for the UI thread
// to pick up; it never calls into the board itself.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "chess/EnginePosition.h"
#include "chess/Search.h"

struct EngineResult {
  uint64_t generation = 0;  // the request this answers
  engine::SearchResult search;
};

class ChessThread {
 public:
  // `searchDepth` is read at the start of each deepening iteration.
  explicit ChessThread(const std::atomic<int>& searchDepth);
  ~ChessThread();  // stops a search and joins the thread
  ChessThread(const ChessThread&) = delete;
  ChessThread& operator=(const ChessThread&) = delete;

  // Called on this worker thread after a result was left; may be empty.
  // Once SetWakeup returns, the previous function is not running and will
  // not be called again.
  void SetWakeup(std::function<void()> wakeup);
  // Starts searching a copy of `pos` (any previous search must be stopped).
  void Start(uint64_t generation, const engine::Position& pos);
  // Sets the stop request, waits until the worker is idle, clears the
  // request and drops a result not yet taken.
  void StopSearch();
  bool TakeResult(EngineResult& out);
  // Waits until a result is there or the worker is idle without one.
  bool WaitResult(int timeoutMs);
  // Nice value for the worker (0 normal, higher is lower priority).
  void SetNice(int nice);

 private:
  void Execute();
  void ApplyNice();

  const std::atomic<int>& searchDepth_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> stop_{false};
  bool terminate_ = false;
  bool hasRequest_ = false;
  bool busy_ = false;
  bool hasResult_ = false;
  uint64_t requestGeneration_ = 0;
  engine::Position request_;
  EngineResult result_;
  std::mutex wakeupMutex_;  // held while the wakeup runs
  std::function<void()> wakeup_;
  std::atomic<int> nice_{0};
  std::atomic<int> tid_{0};
  std::unique_ptr<engine::Searcher> searcher_;
  std::thread thread_;
};
