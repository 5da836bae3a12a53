#include "chess/ui/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chess/ui/ChessBoardView.h"
#include "chess/ui/ChessDialogs.h"
#include "chess/ui/MainForm.h"

TForm2::TForm2(TForm1* main, ChessDialogs* dialogs)
    : QDialog(main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_main(main),
      m_dialogs(dialogs) {
  setWindowTitle("Options");
  setModal(false);
  auto* outer = new QVBoxLayout(this);

  auto* board = new QGroupBox("Chessboard", this);
  auto* grid = new QGridLayout(board);
  CheckBox1 = new QCheckBox("Show Board Lines", board);
  CheckBox3 = new QCheckBox("White On Top", board);
  grid->addWidget(CheckBox1, 0, 0, 1, 2);
  grid->addWidget(CheckBox3, 1, 0, 1, 2);
  grid->addWidget(new QLabel("Piece Set:", board), 2, 0, 1, 2);
  ComboBox1 = new QComboBox(board);
  ComboBox1->addItems({"Set40", "Set32", "Set36"});
  grid->addWidget(ComboBox1, 3, 0, 1, 2);
  grid->addWidget(new QLabel("White Square Color", board), 4, 0);
  Button2 = new QPushButton("...", board);
  Button2->setFixedWidth(32);
  grid->addWidget(Button2, 4, 1);
  grid->addWidget(new QLabel("Black Square Color", board), 5, 0);
  Button3 = new QPushButton("...", board);
  Button3->setFixedWidth(32);
  grid->addWidget(Button3, 5, 1);
  outer->addWidget(board);

  auto* calc = new QGroupBox("Calculations", this);
  auto* row = new QHBoxLayout(calc);
  row->addWidget(new QLabel("Search Depth:", calc));
  CSpinEdit1 = new QSpinBox(calc);
  // The board's own range, so the box never shows a depth the board does not use.
  CSpinEdit1->setRange(TChessBoard::kMinSearchDepth, TChessBoard::kMaxSearchDepth);
  CSpinEdit1->setValue(3);
  row->addWidget(CSpinEdit1);
  outer->addWidget(calc);

  auto* ok = new QPushButton("&OK", this);
  ok->setDefault(true);
  outer->addWidget(ok, 0, Qt::AlignRight);

  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { m_main->BoardView()->SetBoardLines(on); });
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) { m_main->SetWhiteOnTop(on); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm2::ComboBox1Change);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(CSpinEdit1, &QSpinBox::valueChanged, this, [this](int v) { m_main->Board().set_SearchDepth(v); });
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  setFixedSize(sizeHint().expandedTo(QSize(242, 261)));
}

void TForm2::showEvent(QShowEvent* e) {
  SyncWhiteOnTop(m_main->BoardView()->WhiteOnTop());
  if (!m_placed) {
    // Centred on the screen the first time; afterwards it stays where the user put it.
    m_placed = true;
    if (QScreen* screen = m_main->screen()) move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(e);
}

void TForm2::SyncWhiteOnTop(bool on) {
  QSignalBlocker block(CheckBox3);
  CheckBox3->setChecked(on);
}

void TForm2::ComboBox1Change(int index) {
  TChessBoardView* view = m_main->BoardView();
  switch (index) {
    case 1: view->SetCustomPieceSet(m_main->ImageSet32()); break;
    case 2: view->SetCustomPieceSet(m_main->ImageSet36()); break;
    default: view->SetCustomPieceSet(QImage()); break;
  }
}

void TForm2::Button2Click() {
  if (auto c = m_dialogs->ChooseColor(this, m_main->BoardView()->SquareColorLight())) m_main->SetSquareColorLight(*c);
}

void TForm2::Button3Click() {
  if (auto c = m_dialogs->ChooseColor(this, m_main->BoardView()->SquareColorDark())) m_main->SetSquareColorDark(*c);
}
