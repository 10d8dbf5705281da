// libFuzzer target for the page readers. Every input is tried twice: as it
// is (almost always refused at the trailer or check sum) and as a page body
// behind a matching trailer, so that mutations reach the structure parser.
//
// Besides "no crash, no hang, no leak, no undefined behaviour" it checks what
// must hold for any page that reads: the fast plain text equals the read
// document's plain text, and the document writes a page that reads back and
// writes the same bytes again.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>
#include <cstring>

#include "editor/PageFormat.h"
#include "editor/PageWriter.h"

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void Check(QByteArrayView page) {
  QTextDocument document;
  QString error;
  const bool read = qlx::ReadPage(page, document, &error);
  bool plainOk = false;
  const QString plain = qlx::PagePlainText(page, &plainOk);
  if (!read) {
    if (error.isEmpty() || !document.isEmpty()) std::abort();
    return;
  }
  QString expected = document.toPlainText();
  expected.replace(u'\n', QStringLiteral("\r\n"));
  if (!plainOk || plain != expected) std::abort();

  const QByteArray again = qlx::WritePage(document);
  QTextDocument second;
  if (!qlx::ReadPage(again, second, &error)) std::abort();
  if (qlx::WritePage(second) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(Quiet);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
  Check(input);
  QByteArrayView body = input;
  if (size >= 16 && std::memcmp(data + size - 16, "QNPE", 4) == 0) body = input.first(size - 16);
  QByteArray sealed = body.toByteArray();
  sealed.append(qlx::PageWriter::Trailer(body));
  Check(sealed);
  return 0;
}
