#pragma once

#include <QByteArray>

#include "app/api/api_response.h"

namespace velmora {

// How an answer goes on the wire.
struct HttpAnswerForm {
  bool headOnly = false;     // HEAD: the head the GET would send, without its body
  bool keepOpen = true;      // false: "Connection: close", and the server closes after it
  bool toHttp10 = false;     // an HTTP/1.0 client kept open is told "Connection: keep-alive"
};

// The status line, Content-Type, Content-Length and Connection headers, then the body.
QByteArray httpAnswer(const ApiResponse& response, const HttpAnswerForm& form);

}  // namespace velmora
