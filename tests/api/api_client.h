#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <nlohmann/json.hpp>

namespace velmora::testing {

struct ApiAnswer {
  int status = 0;  // 0: no HTTP answer came
  QByteArray contentType;
  QByteArray contentLength;
  QByteArray connection;  // the Connection header
  QByteArray body;
  bool closed = false;  // raw requests: the server closed the connection

  nlohmann::ordered_json json() const;
  std::string text() const { return body.toStdString(); }
};

// A client of the local API on 127.0.0.1: ordinary requests go through QNetworkAccessManager,
// requests whose headers must be missing or odd are written as raw bytes on a socket.
class ApiClient {
 public:
  explicit ApiClient(quint16 port) : port_(port) {}

  ApiAnswer send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                 const QList<QPair<QByteArray, QByteArray>>& headers = {});
  ApiAnswer get(const QString& path) { return send("GET", path); }
  ApiAnswer post(const QString& path, const nlohmann::ordered_json& body) { return send("POST", path, dump(body)); }
  ApiAnswer patch(const QString& path, const nlohmann::ordered_json& body) { return send("PATCH", path, dump(body)); }
  ApiAnswer remove(const QString& path) { return send("DELETE", path); }

  // Writes the bytes as they are and reads one answer (up to its Content-Length, or until
  // the server closes).
  ApiAnswer sendRaw(const QByteArray& request);

 private:
  static QByteArray dump(const nlohmann::ordered_json& body) { return QByteArray::fromStdString(body.dump()); }

  quint16 port_;
  QNetworkAccessManager network_;
};

// Parses one HTTP answer from its bytes; status 0 when they hold none.
ApiAnswer parseAnswer(const QByteArray& bytes);

}  // namespace velmora::testing
