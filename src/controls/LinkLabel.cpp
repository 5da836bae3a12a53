#include "controls/LinkLabel.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMouseEvent>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"

namespace {

QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CLinkLabel::CLinkLabel(UrlOpener& opener, Prompt& prompt, QWidget* parent)
    : CLinkLabel(QString(), opener, prompt, parent) {}

CLinkLabel::CLinkLabel(const QString& text, UrlOpener& opener, Prompt& prompt, QWidget* parent)
    : QLabel(parent), m_opener(opener), m_prompt(prompt) {
  // Addresses may come from the network: never read them as markup.
  setTextFormat(Qt::PlainText);
  setText(text);
  setMouseTracking(true);
  m_hoverTimer.setInterval(kHoverTimerMs);
  connect(&m_hoverTimer, &QTimer::timeout, this, &CLinkLabel::CheckHover);
  ApplyLook();
}

CLinkLabel::~CLinkLabel() { m_hoverTimer.stop(); }

void CLinkLabel::SetURL(const std::string& address, UrlSource source) {
  m_url = address;
  m_source = source;
  if (m_subclassed) {
    if (text().isEmpty()) setText(ToQString(m_url));
    setToolTip(ToQString(m_url));
    SizeToText();
  }
}

void CLinkLabel::SetColours(std::uint32_t link, std::uint32_t visited, std::uint32_t hover) {
  m_linkColour = link;
  m_visitedColour = visited;
  m_hoverColour = hover;
  ApplyLook();
}

void CLinkLabel::SetVisited(bool visited) {
  m_visited = visited;
  ApplyLook();
}

void CLinkLabel::SetUnderline(int mode) {
  m_underline = mode;
  ApplyLook();
}

void CLinkLabel::SetAutoSize(bool on) {
  m_sizeToText = on;
  if (m_subclassed) SizeToText();
}

std::uint32_t CLinkLabel::CurrentColour() const {
  if (m_hovering) return m_hoverColour;
  return m_visited ? m_visitedColour : m_linkColour;
}

void CLinkLabel::PreSubclassWindow() {
  if (m_subclassed) return;
  m_subclassed = true;
  if (m_url.empty()) m_url = FromQString(text());
  if (text().isEmpty()) setText(ToQString(m_url));
  setCursor(Qt::PointingHandCursor);
  setToolTip(ToQString(m_url));
  ApplyLook();
  SizeToText();
}

void CLinkLabel::ApplyLook() {
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, FromColourRef(CurrentColour()));
  setPalette(pal);
  QFont f = font();
  f.setUnderline(m_underline == UnderlineAlways || (m_underline == UnderlineHover && m_hovering));
  setFont(f);
  update();
}

void CLinkLabel::SizeToText() {
  if (!m_sizeToText) return;
  // Measured with the underlined font, so that hovering never changes it.
  QFont underlined = font();
  underlined.setUnderline(true);
  QSize text = QFontMetrics(underlined).size(0, this->text());
  QMargins m = contentsMargins();
  QSize size(text.width() + m.left() + m.right() + 2 * margin(), text.height() + m.top() + m.bottom() + 2 * margin());
  QWidget* parent = parentWidget();
  if (parent && parent->layout() && parent->layout()->indexOf(this) >= 0) {
    // In a layout: ask for exactly the text's size, so that only the text
    // is clickable.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    return;
  }
  QRect old = geometry();
  QRect r(old.topLeft(), size);
  Qt::Alignment a = alignment();
  if (a & Qt::AlignHCenter)
    r.moveLeft(old.left() + (old.width() - size.width()) / 2);
  else if (a & Qt::AlignRight)
    r.moveRight(old.right());
  if (a & Qt::AlignVCenter) r.moveTop(old.top() + (old.height() - size.height()) / 2);
  setGeometry(r);
}

int CLinkLabel::OnClicked() {
  PreSubclassWindow();
  EndHover();
  int code = OpenUrl(m_opener, m_url, m_source);
  if (code > 32) {
    SetVisited(true);
  } else {
    QApplication::beep();
    ReportUrlOpenFailure(m_prompt, code);
  }
  return code;
}

void CLinkLabel::showEvent(QShowEvent* event) {
  PreSubclassWindow();
  QLabel::showEvent(event);
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!m_hovering && rect().contains(event->position().toPoint())) {
    m_hovering = true;
    ApplyLook();
    m_hoverTimer.start();
  }
  QLabel::mouseMoveEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
  m_pressed = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  m_pressed = false;
  QLabel::mouseReleaseEvent(event);
  if (click) OnClicked();
}

void CLinkLabel::leaveEvent(QEvent* event) {
  EndHover();
  QLabel::leaveEvent(event);
}

void CLinkLabel::CheckHover() {
  if (!rect().contains(mapFromGlobal(QCursor::pos()))) EndHover();
}

void CLinkLabel::EndHover() {
  m_hoverTimer.stop();
  if (!m_hovering) return;
  m_hovering = false;
  ApplyLook();
}
