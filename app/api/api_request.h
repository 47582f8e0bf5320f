#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace velmora {

// One request as the connection read it: what the guards and the routes see.
struct ApiRequest {
  QByteArray method;
  // As sent: "/path?query" or, in absolute form, "http://host/path".
  QByteArray target;
  // The target's path, percent-escapes kept; "/" when an absolute form names none.
  QByteArray path;
  // The host and port that an absolute-form target names; empty for the usual "/path" form.
  QByteArray authority;
  bool absoluteForm = false;
  // Header names in lower case, in the order they came; values without surrounding blanks.
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  bool http10 = false;

  // The first header of that lower-case name; empty when there is none.
  QByteArray value(const QByteArray& lowerCaseName) const {
    for (const auto& [name, headerValue] : headers) {
      if (name == lowerCaseName) return headerValue;
    }
    return {};
  }
  bool hasHeader(const QByteArray& lowerCaseName) const {
    for (const auto& header : headers) {
      if (header.first == lowerCaseName) return true;
    }
    return false;
  }
};

}  // namespace velmora
