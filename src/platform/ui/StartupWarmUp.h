#pragma once
// Work the toolkit does on first use that no window has to wait for: done on
// a helper thread while the main thread makes the application object and the
// window, so the first picture comes sooner.
//
//   StartupWarmUp warmUp;            // first thing in main()
//   QApplication app(argc, argv);
//   warmUp.ApplicationMade();
//   ... (the warm-up ends before the application object goes: Join())
//
// - The font configuration: read and parsed once per process (several
//   milliseconds of configuration files); the font database asks for it with
//   the first text measured. It needs no application object.
// - The session bus: the accessibility bridge connects to it with the first
//   widget text and waits for the connection (where no bus is running, for
//   the bus's launcher to be looked for and to fail). The connection is the
//   toolkit's one shared connection: made here, it is ready when asked for.
// - The image plug-ins: the first image read (the menu bar's) loads every
//   installed image format plug-in to learn what it reads.
// Each piece is safe to do from another thread and ends the same whichever
// thread asks first; a piece not done yet when the main thread needs it is
// simply done there, or waited for.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

class StartupWarmUp {
 public:
  StartupWarmUp();
  ~StartupWarmUp();
  StartupWarmUp(const StartupWarmUp&) = delete;
  StartupWarmUp& operator=(const StartupWarmUp&) = delete;

  // The application object exists: the parts that need it may start, and
  // `beside` (when given) runs beside the main thread. It may use fonts and
  // paint on images, and nothing the main thread changes meanwhile.
  void ApplicationMade(std::function<void()> beside = {});
  // Waits for the warm-up to end; call before the application object goes.
  // A warm-up whose application was never made ends without those parts.
  void Join();

 private:
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_applicationMade = false;
  bool m_ending = false;
  std::thread m_thread;
  std::thread m_besideThread;
};

// A window just shown: its picture's memory is made now and faulted in with
// one call, instead of a page fault for each 4 KB page as its first paint
// reaches it (a few milliseconds of a start on machines where faults are
// dear, virtual ones most of all). Does nothing for a hidden window, a
// picture that is not in plain memory, or where the system offers no such
// call.
void ReadyFirstPicture(QWidget& window);
