#pragma once
#include <QDialog>

class ChessDialogs;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TForm1;

// The modeless "Options" window: board lines, orientation, piece set, square
// colours and the search depth. Created once; shown and hidden.
class TForm2 : public QDialog {
  Q_OBJECT
 public:
  TForm2(TForm1* main, ChessDialogs* dialogs);

  QCheckBox* BoardLinesBox() const { return CheckBox1; }
  QCheckBox* WhiteOnTopBox() const { return CheckBox3; }
  QComboBox* PieceSetBox() const { return ComboBox1; }
  QSpinBox* DepthBox() const { return CSpinEdit1; }

  // The main window turned the board: show it without acting on it again.
  void SyncWhiteOnTop(bool on);

  void Button2Click();  // light squares
  void Button3Click();  // dark squares

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ComboBox1Change(int index);

  TForm1* m_main;
  ChessDialogs* m_dialogs;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox3;
  QComboBox* ComboBox1;
  QPushButton* Button2;
  QPushButton* Button3;
  QSpinBox* CSpinEdit1;
  bool m_placed = false;
};
