#pragma once
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class Prompt;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTimer;
class Resolver;

// "Add a Server": the user types an address or a host name, with or without a
// port, possibly followed by the server's name. OK checks it; a host name is
// looked up on a worker thread while the dialog waits.
class CAddServerDlg : public QDialog {
  Q_OBJECT
 public:
  CAddServerDlg(Resolver& resolver, Prompt& prompt, QWidget* parent = nullptr);
  ~CAddServerDlg() override;

  // Valid after the dialog was accepted.
  const std::string& EnteredText() const { return m_entered; }
  const std::string& AddressText() const { return m_address; }
  uint32_t Ip() const { return m_ip; }
  int Port() const { return m_port; }
  bool IsHostName() const { return m_hostName; }
  // For a host name: what the server keeps as its dynamic address.
  std::string DynamicHost() const;

  bool LookupRunning() const { return m_lookup != nullptr; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Lookup;
  void Finish(bool ok);
  void PollLookup();
  void SetBusy(bool busy);

  Resolver& m_resolver;
  Prompt& m_prompt;
  QLineEdit* m_edit = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
  QTimer* m_poll = nullptr;
  std::shared_ptr<Lookup> m_lookup;

  std::string m_entered;
  std::string m_address;
  uint32_t m_ip = 0;
  int m_port = 0;
  bool m_hostName = false;
};
