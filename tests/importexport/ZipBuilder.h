#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

#include <zip.h>
#include <zlib.h>

// Small ZIP archives for the package reader tests.
namespace qlx::ziptest {

// An archive of the given entries, written by libzip.
inline QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& AEntries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : AEntries) {
    zip_source_t* entry = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    zip_file_add(archive, name.toUtf8().constData(), entry, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  QByteArray out;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    out.resize(qsizetype(stat.size));
    zip_source_read(buffer, out.data(), stat.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

inline void Put16(QByteArray& AOut, unsigned AValue) {
  AOut += char(AValue & 0xFF);
  AOut += char((AValue >> 8) & 0xFF);
}
inline void Put32(QByteArray& AOut, quint32 AValue) {
  Put16(AOut, AValue & 0xFFFF);
  Put16(AOut, AValue >> 16);
}

// An archive of one deflated entry written byte by byte, so that the sizes
// and checksum it claims can be anything: ARawDeflate is the entry's data.
inline QByteArray DeflatedEntryZip(const QByteArray& AName, const QByteArray& ARawDeflate, quint32 AClaimedSize,
                                   quint32 ACrc) {
  const auto header = [&](bool ACentral) {
    QByteArray h;
    Put32(h, ACentral ? 0x02014b50 : 0x04034b50);
    if (ACentral) Put16(h, 20);
    Put16(h, 20);     // version needed
    Put16(h, 0);      // flags
    Put16(h, 8);      // deflate
    Put16(h, 0);      // time
    Put16(h, 0x21);   // 1980-01-01
    Put32(h, ACrc);
    Put32(h, quint32(ARawDeflate.size()));
    Put32(h, AClaimedSize);
    Put16(h, unsigned(AName.size()));
    Put16(h, 0);  // extra
    if (ACentral) {
      Put16(h, 0);  // comment
      Put16(h, 0);  // disk
      Put16(h, 0);  // internal attributes
      Put32(h, 0);  // external attributes
      Put32(h, 0);  // local header offset
    }
    return h + AName;
  };
  QByteArray out = header(false) + ARawDeflate;
  const quint32 directoryOffset = quint32(out.size());
  const QByteArray directory = header(true);
  out += directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, quint32(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);
  return out;
}

}  // namespace qlx::ziptest
