#pragma once
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <memory>
#include <string>

// Owner-drawn button with one or two images (the mask colour drawn
// transparent), an optional caption beside, above or left of the image, a
// flat look whose border shows only while the mouse is over it, a tooltip,
// and an optional check-box mode: each click toggles the checked state, and
// the first image shows while checked, the second otherwise.
class CImageButton : public QPushButton {
  Q_OBJECT
 public:
  enum Align { ImageLeft = 0, ImageAbove = 1, ImageRight = 2 };
  enum ColorSet { ColorIn = 0, ColorOut = 1, ColorFocus = 2 };

  // checkBox: the button was made from a check-box template.
  explicit CImageButton(QWidget* parent = nullptr, bool checkBox = false);
  ~CImageButton() override;

  // Loads two images (the second may be null), each with its mask colour, and
  // repaints. Returns 0, 1 when an image has no size (nothing loaded) or 2 when
  // a mask cannot be made; on failure the button has no images.
  int SetBitmaps(const QImage& in, QRgb maskIn, const QImage& out = QImage(), QRgb maskOut = 0);
  // Icons instead of bitmaps; the second may be null.
  void SetIcons(const QIcon& in, const QIcon& out = QIcon());
  // Nothing for a null text. Sets the tooltip's text and whether it shows.
  void SetTooltipText(const char* text, bool activate = true);
  // 0: pressed images move by (1, 1); 1: by (0, 2). Returns 0, or 6 for another style.
  int SetPressedStyle(int style, bool repaint = true);
  // Check box: 1 or 2 check it, 0 unchecks.
  void SetCheck(int check);
  int GetCheck() const { return m_checked ? 1 : 0; }
  void ResetColors(bool repaint = true);
  void SetColor(ColorSet set, const QColor& back, const QColor& text);
  void SetCustomCursor(const QCursor& cursor);

  bool IsCheckBox() const { return m_checkBox; }
  bool IsHovering() const { return m_hovering; }
  // The image the next paint draws: 0 the first ("in"), 1 the second ("out"), -1 none.
  int ShownImage() const;
  const QString& TooltipText() const { return m_tooltipText; }
  bool TooltipActive() const { return m_tooltipActive; }

  bool flat = true;
  bool trackAlways = true;     // hover also while the window is not the active one
  bool drawBorder = true;
  bool focusRectFlat = false;  // focus rectangle also on flat buttons
  bool transparent = false;    // no background of its own: the parent shows through
  int alignment = ImageLeft;
  int marginX = 3, marginY = 3;
  bool greyWhenDisabled = true;

  // The images drawn for the filter panel's "Do not hide filters
  // automatically" box: a pin pushed in (checked) or lying down; white is
  // their mask colour.
  static QImage FilterPinImage(bool pinned);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Images;
  void SetHovering(bool on);
  void OnClicked();

  bool m_checkBox;
  bool m_checked = false;
  bool m_hovering = false;
  QPoint m_pressedOffset{1, 1};
  QColor m_back[3], m_text[3];
  QString m_tooltipText;
  bool m_tooltipActive = false;
  std::unique_ptr<Images> m_images;
};
