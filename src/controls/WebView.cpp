#include "controls/WebView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/UrlOpener.h"
#include "platform/ui/TextCodec.h"

namespace {
// Local pages and their images are small; a larger file is not shown.
constexpr size_t kMaxResourceBytes = 32u << 20;
}  // namespace

CWebView::CWebView(const std::string& address, UrlOpener& opener, Prompt& prompt, QWidget* parent)
    : QTextBrowser(parent), m_opener(opener), m_prompt(prompt) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  connect(this, &QTextBrowser::anchorClicked, this, &CWebView::OnAnchorClicked);
  if (!address.empty()) Navigate(address);
}

void CWebView::SetText(const std::string& text) {
  switch (WebViewCommandOf(text)) {
    case WebViewCommand::Stop: return;
    case WebViewCommand::Reload: Refresh(); return;
    case WebViewCommand::Navigate: Navigate(text); return;
  }
}

void CWebView::Navigate(const std::string& address) {
  m_address = address;
  Show(ClassifyWebAddress(address));
}

void CWebView::Refresh() { Show(m_shown); }

void CWebView::Show(const WebAddress& target) {
  m_shown = target;
  switch (target.kind) {
    case WebAddressKind::LocalFile: {
      QString path = QFile::decodeName(QByteArray::fromStdString(target.target));
      if (QFileInfo(path).isFile()) {
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (source() == url)
          reload();
        else
          setSource(url, QTextDocument::HtmlResource);
        return;
      }
      break;  // a missing page leaves the view empty
    }
    case WebAddressKind::WebLink:
      setSource(QUrl());
      setHtml(ToQString(WebLinkPage(target.target)));
      return;
    case WebAddressKind::Blank:
    case WebAddressKind::Unsupported: break;
  }
  setSource(QUrl());
  clear();
}

QVariant CWebView::loadResource(int type, const QUrl& name) {
  // Pages and their images come from local files only.
  if (!name.isLocalFile()) return {};
  // Read as every file the program is pointed at: never a FIFO or a folder,
  // and never more than a page may hold. A refusal is an empty resource, not
  // "not found", or the document would open the file itself.
  std::string data;
  if (!ReadWholeFile(QFile::encodeName(name.toLocalFile()).toStdString(), data, nullptr, kMaxResourceBytes))
    return QByteArray();
  QByteArray bytes = QByteArray::fromStdString(data);
  if (type != QTextDocument::HtmlResource) return bytes;
  // A page that names its encoding is read by it; others as the program
  // reads all stored text (UTF-8, else Windows-1252).
  bool namesEncoding = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                      bytes.startsWith("\xFE\xFF") || bytes.left(1024).toLower().contains("charset");
  if (namesEncoding) return bytes;
  return ToQString(bytes.toStdString());
}

void CWebView::OnAnchorClicked(const QUrl& link) {
  if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
    scrollToAnchor(link.fragment());
    return;
  }
  QUrl target = source().isValid() ? source().resolved(link) : link;
  int code = OpenUrl(m_opener, target.toString(QUrl::FullyEncoded).toStdString(), UrlSource::Outside);
  if (code <= 32) {
    QApplication::beep();
    ReportUrlOpenFailure(m_prompt, code);
  }
}
