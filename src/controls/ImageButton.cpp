#include "controls/ImageButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

struct CImageButton::Images {
  QPixmap bitmap[2];  // masked: the mask colour is transparent
  QIcon icon[2];
  bool HasAny() const { return !bitmap[0].isNull() || !icon[0].isNull(); }
  bool HasSecond() const { return !bitmap[1].isNull() || !icon[1].isNull(); }
};

namespace {

// The image with every pixel of the mask colour made transparent; null when
// it cannot be converted.
QPixmap Masked(const QImage& image, QRgb mask) {
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return {};
  const QRgb key = mask & 0x00FFFFFF;
  for (int y = 0; y < argb.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
  }
  return QPixmap::fromImage(argb);
}

}  // namespace

CImageButton::CImageButton(QWidget* parent, bool checkBox)
    : QPushButton(parent), m_checkBox(checkBox), m_images(std::make_unique<Images>()) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
  ResetColors(false);
  connect(this, &QAbstractButton::clicked, this, &CImageButton::OnClicked);
}

CImageButton::~CImageButton() = default;

int CImageButton::SetBitmaps(const QImage& in, QRgb maskIn, const QImage& out, QRgb maskOut) {
  *m_images = Images{};
  int result = 0;
  if (in.isNull() || in.width() <= 0) {
    result = 1;
  } else {
    m_images->bitmap[0] = Masked(in, maskIn);
    if (!out.isNull()) m_images->bitmap[1] = Masked(out, maskOut);
    if (m_images->bitmap[0].isNull() || (!out.isNull() && m_images->bitmap[1].isNull())) result = 2;
  }
  if (result) *m_images = Images{};
  update();
  return result;
}

void CImageButton::SetIcons(const QIcon& in, const QIcon& out) {
  *m_images = Images{};
  m_images->icon[0] = in;
  m_images->icon[1] = out;
  update();
}

void CImageButton::SetTooltipText(const char* text, bool activate) {
  if (!text) return;
  m_tooltipText = QString::fromUtf8(text);
  m_tooltipActive = activate;
  setToolTip(activate ? m_tooltipText : QString());
}

int CImageButton::SetPressedStyle(int style, bool repaint) {
  if (style == 0)
    m_pressedOffset = {1, 1};
  else if (style == 1)
    m_pressedOffset = {0, 2};
  else
    return 6;
  if (repaint) update();
  return 0;
}

void CImageButton::SetCheck(int check) {
  if (!m_checkBox) return;
  m_checked = check == 1 || check == 2;
  update();
}

void CImageButton::ResetColors(bool repaint) {
  const QPalette pal = QApplication::palette();
  for (int i = 0; i < 3; ++i) {
    m_back[i] = pal.color(QPalette::Button);
    m_text[i] = pal.color(QPalette::ButtonText);
  }
  if (repaint) update();
}

void CImageButton::SetColor(ColorSet set, const QColor& back, const QColor& text) {
  m_back[set] = back;
  m_text[set] = text;
  update();
}

void CImageButton::SetCustomCursor(const QCursor& cursor) { setCursor(cursor); }

int CImageButton::ShownImage() const {
  if (!m_images->HasAny()) return -1;
  const bool pressed = isDown() || (m_checkBox && m_checked);
  if (pressed || (!m_checkBox && m_hovering)) return 0;
  return m_images->HasSecond() ? 1 : 0;
}

void CImageButton::OnClicked() {
  setFocus(Qt::MouseFocusReason);
  if (m_checkBox) {
    m_checked = !m_checked;
    update();
  }
}

void CImageButton::SetHovering(bool on) {
  if (m_hovering == on) return;
  m_hovering = on;
  update();
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
  if (flat && event->buttons() == Qt::NoButton && rect().contains(event->position().toPoint()) &&
      (trackAlways || isActiveWindow()))
    SetHovering(true);
  QPushButton::mouseMoveEvent(event);
}

void CImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click counts as one more press.
  QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                    event->button(), event->buttons(), event->modifiers());
  mousePressEvent(&press);
}

void CImageButton::leaveEvent(QEvent* event) {
  SetHovering(false);
  QPushButton::leaveEvent(event);
}

void CImageButton::focusOutEvent(QFocusEvent* event) {
  SetHovering(false);
  QPushButton::focusOutEvent(event);
}

void CImageButton::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
      if (!isActiveWindow()) SetHovering(false);
      break;
    case QEvent::EnabledChange:
      // A disabled button hands the focus on to the next control.
      if (!isEnabled() && hasFocus() && !focusNextChild() && parentWidget()) parentWidget()->setFocus();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      ResetColors(false);
      break;
    default:
      break;
  }
  QPushButton::changeEvent(event);
}

bool CImageButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !m_tooltipActive) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
    SetHovering(false);  // pressed looks sunken, not raised
  return QPushButton::event(event);
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  const bool pressed = isDown() || (m_checkBox && m_checked);
  const bool focused = hasFocus();
  const bool disabled = !isEnabled();
  QRect r = rect();

  if (!flat && (focused || isDefault())) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }

  // Background.
  if (!transparent) {
    const int set = (m_hovering || pressed) ? ColorIn : focused ? ColorFocus : ColorOut;
    p.fillRect(r, m_back[set]);
  }

  // Border.
  auto edge = [&p](const QRect& rc, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(rc.topLeft(), rc.topRight());
    p.drawLine(rc.topLeft(), rc.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(rc.bottomLeft(), rc.bottomRight());
    p.drawLine(rc.topRight(), rc.bottomRight());
  };
  const QRect frame = r;  // lines run on the rectangle's own edge pixels
  if (pressed && !flat) {
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
  } else if (pressed && flat) {
    if (drawBorder) edge(frame, pal.color(QPalette::Dark), pal.color(QPalette::Light));
  } else if (!flat) {
    edge(frame, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
    edge(frame.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
  } else if (m_hovering && drawBorder) {
    edge(frame, pal.color(QPalette::Light), pal.color(QPalette::Dark));
  }

  // Image and caption placement.
  const int shown = ShownImage();
  QPixmap image;
  if (shown >= 0) {
    if (!m_images->bitmap[shown].isNull()) {
      image = m_images->bitmap[shown];
    } else {
      const QIcon& icon = m_images->icon[shown];
      const QSize size = icon.actualSize(QSize(32, 32));
      image = icon.pixmap(size, disabled ? QIcon::Disabled : QIcon::Normal);
    }
    if (disabled && greyWhenDisabled && !m_images->bitmap[shown].isNull()) {
      QStyleOption opt;
      opt.initFrom(this);
      image = style()->generatedIconPixmap(QIcon::Disabled, image, &opt);
    }
  }
  const QString caption = text();
  const QSize imageSize = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
  QRect captionArea = r.adjusted(marginX, marginY, -marginX, -marginY);
  QPoint imagePos;
  if (!image.isNull()) {
    const int cx = r.left() + (r.width() - imageSize.width()) / 2;
    const int cy = r.top() + (r.height() - imageSize.height()) / 2;
    if (caption.isEmpty()) {
      imagePos = {cx, cy};
    } else if (alignment == ImageAbove) {
      imagePos = {cx, r.top() + marginY};
      captionArea.setTop(imagePos.y() + imageSize.height());
    } else if (alignment == ImageRight) {
      imagePos = {r.right() - marginX - imageSize.width() + 1, cy};
      captionArea.setRight(imagePos.x() - 1);
    } else {
      imagePos = {r.left() + marginX, cy};
      captionArea.setLeft(imagePos.x() + imageSize.width());
    }
  }
  const QPoint shift = (isDown() && !m_checkBox) ? m_pressedOffset : QPoint();
  if (!image.isNull()) p.drawPixmap(imagePos + shift, image);

  if (!caption.isEmpty()) {
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    const QRect area = captionArea.translated(shift);
    if (disabled) {
      p.setPen(pal.color(QPalette::Light));
      p.drawText(area.translated(1, 1), flags, caption);
      p.setPen(pal.color(QPalette::Dark));
      p.drawText(area, flags, caption);
    } else {
      p.setPen(m_text[(m_hovering || pressed) ? ColorIn : ColorOut]);
      p.drawText(area, flags, caption);
    }
  }

  if ((!flat || focusRectFlat) && focused) {
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = r.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
  }
}

QImage CImageButton::FilterPinImage(bool pinned) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor head(0xC0, 0x20, 0x20), needle(0x40, 0x40, 0x40);
  if (pinned) {
    // Seen from above, pushed in: round head, short needle straight down.
    p.setPen(needle);
    p.drawLine(8, 9, 8, 14);
    p.setPen(head.darker(150));
    p.setBrush(head);
    p.drawEllipse(QRect(4, 2, 8, 8));
  } else {
    // Lying on its side: head left, needle to the right.
    p.setPen(needle);
    p.drawLine(9, 8, 15, 8);
    p.setPen(head.darker(150));
    p.setBrush(head);
    p.drawRect(QRect(2, 4, 3, 8));
    p.drawRect(QRect(5, 6, 4, 4));
  }
  return img;
}
