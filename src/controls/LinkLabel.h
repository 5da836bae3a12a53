#pragma once
#include <QLabel>
#include <QTimer>
#include <cstdint>
#include <string>

#include "platform/UrlOpener.h"

class Prompt;

// A label that works as a hyperlink: link colours, underlined while the
// mouse is over it, a pointing hand, the address as its tooltip, and a click
// that opens the address (OpenUrl) and marks the link visited. A failed open
// beeps and shows the failure report.
//
// The address defaults to the label's text and the text to the address; both
// are settled when the label is first shown (or by PreSubclassWindow). The
// owner says where the address came from: a link that a server or the
// tracker sent may only open web and mail addresses.
class CLinkLabel : public QLabel {
  Q_OBJECT
 public:
  enum Underline { UnderlineNever = 0, UnderlineAlways = 1, UnderlineHover = -1 };
  static constexpr int kHoverTimerMs = 100;

  CLinkLabel(UrlOpener& opener, Prompt& prompt, QWidget* parent = nullptr);
  CLinkLabel(const QString& text, UrlOpener& opener, Prompt& prompt, QWidget* parent = nullptr);
  ~CLinkLabel() override;

  void SetURL(const std::string& address, UrlSource source = UrlSource::Outside);
  std::string GetURL() const { return m_url; }
  UrlSource GetURLSource() const { return m_source; }
  // Colours are 0x00BBGGRR.
  void SetColours(std::uint32_t link, std::uint32_t visited, std::uint32_t hover = 0x0000FF);
  std::uint32_t GetLinkColour() const { return m_linkColour; }
  std::uint32_t GetVisitedColour() const { return m_visitedColour; }
  std::uint32_t GetHoverColour() const { return m_hoverColour; }
  void SetVisited(bool visited = true);
  bool GetVisited() const { return m_visited; }
  void SetUnderline(int mode);
  int GetUnderline() const { return m_underline; }
  void SetAutoSize(bool on = true);
  bool GetAutoSize() const { return m_sizeToText; }
  bool IsHovering() const { return m_hovering; }
  // The colour the text is drawn in now (0x00BBGGRR).
  std::uint32_t CurrentColour() const;

  // Takes the text as the address (or the address as the text), sets up
  // fonts, size, cursor and tooltip. Runs once, at the first show at the
  // latest.
  void PreSubclassWindow();
  // What a click does: opens the address; returns OpenUrl's result.
  int OnClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void CheckHover();
  void EndHover();
  void ApplyLook();
  void SizeToText();

  UrlOpener& m_opener;
  Prompt& m_prompt;
  std::string m_url;
  UrlSource m_source = UrlSource::Outside;
  std::uint32_t m_linkColour = 0xEE0000;
  std::uint32_t m_visitedColour = 0x8B1A55;
  std::uint32_t m_hoverColour = 0x0000FF;
  bool m_hovering = false;
  bool m_visited = false;
  int m_underline = UnderlineHover;
  bool m_sizeToText = true;
  bool m_subclassed = false;
  bool m_pressed = false;
  QTimer m_hoverTimer;
};
