/*
 * Writes one response as the bytes of an HTTP/1.1 message; the form decides what is said about the
 * connection and whether the body follows the head.
 */
#include "app/api/http_answer.h"

namespace velmora {
namespace {

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    default: return "Unknown";
  }
}

}  // namespace

QByteArray httpAnswer(const ApiResponse& response, const HttpAnswerForm& form) {
  QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
  if (!response.contentType.isEmpty()) bytes += "Content-Type: " + response.contentType + "\r\n";
  // Counted from the full body even when headOnly leaves it out, so HEAD and GET announce the same
  // length.
  bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  if (!form.keepOpen) {
    bytes += "Connection: close\r\n";
  } else if (form.toHttp10) {
    // HTTP/1.1 connections stay open by default, so only an older client needs to be told.
    bytes += "Connection: keep-alive\r\n";
  }
  bytes += "\r\n";
  if (!form.headOnly) bytes += response.body;
  return bytes;
}

}  // namespace velmora
