// libFuzzer target for the clipboard payload readers. Besides "no crash, no
// hang, no leak, no undefined behaviour" it checks what must hold for any
// input: a refused payload gives a reason and no object, and an accepted one
// writes bytes that read back to the same object and write the same bytes.
#include <cstdlib>

#include "clipboard/ClipBrdCodec.h"

namespace {

template <class TObject>
void Check(QByteArrayView input, bool (*decode)(QByteArrayView, TObject&, QString*),
           QByteArray (*encode)(const TObject&)) {
  TObject object;
  QString error;
  if (!decode(input, object, &error)) {
    if (error.isEmpty() || !(object == TObject())) std::abort();
    return;
  }
  const QByteArray again = encode(object);
  TObject second;
  if (!decode(again, second, &error) || !(second == object) || encode(second) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
  Check<TQLXClipBrdData>(input, qlx::DecodeClipBrdData, qlx::EncodeClipBrdData);
  Check<TQLXClipBrdLink>(input, qlx::DecodeClipBrdLink, qlx::EncodeClipBrdLink);
  return 0;
}
