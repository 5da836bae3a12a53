#include "platform/ui/QtFileChooser.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/DataFolder.h"

QString QtFileChooser::ToQtFilter(const std::string& filter) {
  // "Name (*.a)|*.a|Other|*.b||": names at even positions.
  QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
  QStringList names;
  // Qt splits patterns at blanks: "(*.db1,*.db2)" would be one pattern.
  for (int i = 0; i < parts.size(); i += 2) names << QString(parts[i]).replace(",*", " *");
  return names.join(";;");
}

namespace {
// A file name opens its folder with the file selected.
QString StartAt(const std::string& initial) { return QString::fromStdString(initial.empty() ? DataFolder() : initial); }
}  // namespace

std::optional<std::string> QtFileChooser::OpenFile(const std::string& filter, const std::string&,
                                                   const std::string& initial) {
  QString f = QFileDialog::getOpenFileName(m_parent, QString(), StartAt(initial), ToQtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<std::string> QtFileChooser::SaveFile(const std::string& filter, const std::string& defaultExt,
                                                   const std::string& initial) {
  QFileDialog dlg(m_parent, QString(), StartAt(initial), ToQtFilter(filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix(QString::fromStdString(defaultExt));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().first().toStdString();
}
