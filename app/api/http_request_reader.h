#pragma once

#include <QByteArray>
#include <optional>

#include "app/api/api_request.h"

namespace velmora {

// The bounds of one request. A client that declares more is answered at once, before any of
// the excess is read.
inline constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kMaxRequestLineBytes = 8 * 1024;
inline constexpr qsizetype kMaxHeadBytes = 32 * 1024;  // request line and header fields
inline constexpr int kMaxHeaderFields = 100;

// Why the bytes of a connection cannot be read as requests: the answer to give before the
// connection is closed, as what follows can no longer be told apart from the next request.
struct HttpFraming {
  int status = 400;
  QByteArray text;
};

// False when the client asked to close after the answer: "Connection: close", or HTTP/1.0
// without "Connection: keep-alive".
bool keepsConnectionOpen(const ApiRequest& request);

// Cuts the bytes of one connection into requests, strictly: one Content-Length of decimal
// digits or "Transfer-Encoding: chunked", never both; bounded line, head, header count and
// body. Requests come out in the order they were sent, so pipelined ones keep their order.
class HttpRequestReader {
 public:
  void append(const QByteArray& bytes) { buffer_.append(bytes); }

  // The next whole request, or none while more bytes are needed or after a failure.
  std::optional<ApiRequest> next();
  // Set once the bytes can no longer be read; the reader then stays failed.
  const std::optional<HttpFraming>& failure() const { return failure_; }
  // True once for a request whose head asks "Expect: 100-continue" and whose body is awaited.
  bool takeContinueWanted();
  // Bytes buffered and not yet part of a returned request.
  qsizetype buffered() const { return buffer_.size() - consumed_; }

 private:
  enum class Stage { head, fixedBody, chunkSize, chunkData, chunkEnd, trailers };

  // Each step gives true when it moved on to the next stage, false while it waits for bytes
  // or after it failed.
  bool readHead();
  bool readRequestLine(const QByteArray& line);
  bool readHeaderLine(const QByteArray& line);
  bool readFraming();
  bool readBody(Stage after);
  bool readChunkSize();
  bool readChunkEnd();
  bool readTrailers();
  // The next line from the buffer without its line end, or none when it is not complete.
  std::optional<QByteArray> takeLine(qsizetype limit, int tooLongStatus);
  bool fail(int status, const char* text);
  bool finish();
  void dropConsumed();

  QByteArray buffer_;
  qsizetype consumed_ = 0;
  Stage stage_ = Stage::head;
  ApiRequest request_;
  int headLines_ = 0;
  qsizetype headBytes_ = 0;
  qint64 remaining_ = 0;  // of the fixed body or the chunk under way
  qsizetype trailerBytes_ = 0;
  bool continueWanted_ = false;
  std::optional<ApiRequest> ready_;
  std::optional<HttpFraming> failure_;
};

}  // namespace velmora
