// orv-bench-barelist N [WIDTH HEIGHT]: the toolkit's floor for the start-up
// comparison. A plain Qt window with one list showing N servers, the same
// rows orv shows after loading its list file (bench/startup/BenchRows.h),
// texts made on demand as orv's list does; nothing else.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <cstdlib>

#include "BenchRows.h"

namespace {

class Rows : public QAbstractTableModel {
 public:
  explicit Rows(int count) : m_count(count) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const int i = index.row();
    switch (index.column()) {
      case 0: return QString::fromStdString(bench::ServerName(i));
      case 1: return QString();  // map: not known before a refresh
      case 2: return QString::number(bench::ServerMaxPlayers(i));
      case 3: return QString();  // ping
      case 4: return QString::fromStdString(bench::ServerAddress(i) + ":" + std::to_string(bench::kServerPort));
      default: return QStringLiteral("Half-Life");
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    static const char* kTitles[] = {"Name/IP", "Map", "Max Clients", "Ping", "IP:Port", "Game"};
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromLatin1(kTitles[section]);
  }

 private:
  int m_count;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int width = argc > 3 ? std::atoi(argv[2]) : 1100, height = argc > 3 ? std::atoi(argv[3]) : 800;
  Rows rows(count);
  QTreeView view;
  view.setRootIsDecorated(false);
  view.setUniformRowHeights(true);
  view.setModel(&rows);
  view.header()->resizeSection(0, 380);
  view.setWindowTitle("bare list");
  view.setGeometry(0, 0, width, height);
  view.show();
  return app.exec();
}
