#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <string>
#include <vector>

namespace velmora::testing {

struct ZipEntry {
  std::string name;
  quint16 method;
  quint32 externalAttr;
  QDateTime time;
  std::string content;
};

// Every entry of an in-memory zip, in the zip's order, as the zip library reads them back.
inline std::vector<ZipEntry> zipEntries(QByteArray bytes) {
  QBuffer buffer(&bytes);
  QuaZip zip(&buffer);
  std::vector<ZipEntry> entries;
  if (!zip.open(QuaZip::mdUnzip)) return entries;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    QuaZipFile file(&zip);
    file.open(QIODevice::ReadOnly);
    entries.push_back({info.name.toStdString(), info.method, info.externalAttr, info.dateTime,
                       file.readAll().toStdString()});
  }
  return entries;
}

}  // namespace velmora::testing
