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

std::optional<std::string> QtFileChooser::OpenFile(const std::string& filter, const std::string&) {
  QString f = QFileDialog::getOpenFileName(m_parent, QString(), QString::fromStdString(DataFolder()),
                                           ToQtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<std::string> QtFileChooser::SaveFile(const std::string& filter, const std::string& defaultExt) {
  QFileDialog dlg(m_parent, QString(), QString::fromStdString(DataFolder()), ToQtFilter(filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix(QString::fromStdString(defaultExt));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().first().toStdString();
}
