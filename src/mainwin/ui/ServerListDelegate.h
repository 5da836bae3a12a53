#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "mainwin/ListPaint.h"

class CSortListCtrl;

// Draws the server list's cells: the age shade and text colours of ordinary
// cells, the country flag (or the country's short text) and the status icon
// strip, which stays inside its own cell. The choices come from ListPaint;
// this only carries them out.
class CServerListDelegate final : public QStyledItemDelegate {
 public:
  using TimeFn = std::function<ListPaint::ServerPaintTime()>;
  CServerListDelegate(CSortListCtrl& list, TimeFn time, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Folder of the country flag images (Debian's famfamfam-flag-png); a
  // country whose file is missing shows its short text instead.
  static void SetFlagFolder(const std::string& folder);
  static std::string FlagFolder();

 private:
  void PaintFlag(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                 const ServerRecord& record) const;
  void PaintStrip(QPainter* painter, const QStyleOptionViewItem& option, const ServerRecord& record) const;

  CSortListCtrl& m_list;
  TimeFn m_time;
};

// The status strip's images, drawn anew: ListPaint::StripIcon numbers, 16 x 16.
const std::vector<QPixmap>& StatusStripImages();
// The flag image of a file name ("de.png"); a null pixmap when it cannot be read.
QPixmap CountryFlagImage(const std::string& fileName);

// Puts the delegate on the server list; `time` gives the repaint time, the
// state and "ServerAlter" at each paint.
CServerListDelegate* AttachServerListDelegate(CSortListCtrl& list, CServerListDelegate::TimeFn time);
