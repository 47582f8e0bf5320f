/*
 * Cuts a byte stream into whole requests with a state machine that can stop at any byte and go on
 * when more arrive. Callers append bytes and call next(), which runs the step of the current stage
 * until a request is whole, the bytes run out or a rule is broken. The head is read line by line,
 * then readFraming picks the stage for the body. The steps share buffer_ with its read position
 * consumed_ and fill request_, which finish() hands over through ready_. A failure is final, while
 * finish() resets the state for the next request.
 */
#include "app/api/http_request_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

constexpr int kBadRequestStatus = 400;
constexpr int kContentTooLarge = 413;
constexpr int kUriTooLong = 414;
constexpr int kHeaderFieldsTooLarge = 431;
constexpr int kNotImplemented = 501;
constexpr int kVersionNotSupported = 505;
constexpr qsizetype kMaxChunkLineBytes = 4096;
// Read bytes are dropped from the front once this many have gathered.
constexpr qsizetype kCompactAfterBytes = 64 * 1024;

bool isTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // strchr also finds the zero that ends its string, so a zero byte is ruled out first.
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

bool isToken(const QByteArray& text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar); }

// Control bytes other than the tab are how one request is hidden inside another.
bool isFieldValue(const QByteArray& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 without
    // the cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
  });
}

bool isTargetText(const QByteArray& target) {
  return std::none_of(target.begin(), target.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

// Strips only spaces and tabs. Other control bytes must stay, so that isFieldValue still sees and
// refuses them.
QByteArray trimBlanks(const QByteArray& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.mid(begin, end - begin);
}

// Digits only, as a sign, blanks or a list would let two readers of the head disagree. Values
// above the body limit are kept just above it, so no length can overflow.
std::optional<qint64> decimalLength(const QByteArray& text) {
  if (text.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // 99999999 reaches 8388609 at its seventh digit and stays there, which the caller's test
    // against 8388608 then refuses as too large.
    value = std::min(value * 10 + (c - '0'), kMaxBodyBytes + 1);
  }
  return value;
}

std::optional<qint64> hexLength(const QByteArray& text) {
  if (text.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = std::min(value * 16 + digit, kMaxBodyBytes + 1);
  }
  return value;
}

// The comma-separated tokens of every header of the name, lower-cased.
QList<QByteArray> headerTokens(const ApiRequest& request, const QByteArray& name) {
  QList<QByteArray> tokens;
  for (const auto& [headerName, value] : request.headers) {
    if (headerName != name) continue;
    for (const QByteArray& part : value.split(',')) {
      const QByteArray token = trimBlanks(part).toLower();
      if (!token.isEmpty()) tokens.push_back(token);
    }
  }
  return tokens;
}

}  // namespace

std::optional<ApiRequest> HttpRequestReader::next() {
  // One request per call: the loop ends once ready_ is set, and further requests stay in the
  // buffer. A caller has to call again until it gets none.
  while (!failure_ && !ready_) {
    bool movedOn = false;
    switch (stage_) {
      case Stage::head: movedOn = readHead(); break;
      case Stage::fixedBody: movedOn = readBody(Stage::head); break;
      case Stage::chunkSize: movedOn = readChunkSize(); break;
      case Stage::chunkData: movedOn = readBody(Stage::chunkEnd); break;
      case Stage::chunkEnd: movedOn = readChunkEnd(); break;
      case Stage::trailers: movedOn = readTrailers(); break;
    }
    if (!movedOn) break;
  }
  dropConsumed();
  std::optional<ApiRequest> request = std::move(ready_);
  // A moved-from optional still holds a value, and with ready_ set the loop above would not run
  // again.
  ready_.reset();
  return request;
}

bool keepsConnectionOpen(const ApiRequest& request) {
  const QList<QByteArray> tokens = headerTokens(request, "connection");
  if (tokens.contains("close")) return false;
  return !request.http10 || tokens.contains("keep-alive");
}

// Has meaning after next() gave none: when the body was already buffered, finish() has cleared the
// flag.
bool HttpRequestReader::takeContinueWanted() { return std::exchange(continueWanted_, false); }

bool HttpRequestReader::readHead() {
  while (true) {
    const bool requestLine = headLines_ == 0;
    // The rest of the head's budget bounds each later line. headLines_ and headBytes_ are members,
    // so a head that arrives in pieces goes on where it stopped.
    const std::optional<QByteArray> line =
        requestLine ? takeLine(kMaxRequestLineBytes, kUriTooLong)
                    : takeLine(kMaxHeadBytes - headBytes_, kHeaderFieldsTooLarge);
    if (!line) return false;
    // Blank lines before a request are left over from the one before it.
    if (requestLine && line->isEmpty()) continue;
    // The 2 stands for the line end, even for a bare "\n". With 32767 bytes counted, the closing
    // blank line makes 32769 and is refused.
    headBytes_ += line->size() + 2;
    if (headBytes_ > kMaxHeadBytes) return fail(kHeaderFieldsTooLarge, "Request Header Fields Too Large");
    if (line->isEmpty()) return readFraming();
    // The 1 is the request line: 100 header fields make 101 lines, and one more fails.
    if (++headLines_ > kMaxHeaderFields + 1) return fail(kHeaderFieldsTooLarge, "Request Header Fields Too Large");
    if (!(requestLine ? readRequestLine(*line) : readHeaderLine(*line))) return false;
  }
}

bool HttpRequestReader::readRequestLine(const QByteArray& line) {
  const QList<QByteArray> parts = line.split(' ');
  if (parts.size() != 3 || !isToken(parts[0]) || !isTargetText(parts[1])) return fail(kBadRequestStatus, "Bad Request");
  const QByteArray& version = parts[2];
  if (version == "HTTP/1.1" || version == "HTTP/1.0") {
    request_.http10 = version == "HTTP/1.0";
  } else if (version.size() == 8 && version.startsWith("HTTP/") && isDigitChar(version[5]) &&
             version[6] == '.' && isDigitChar(version[7])) {
    // Well formed but unsupported, such as "HTTP/2.0"; a text like "HTTP/1.10" is malformed and
    // gets 400 instead.
    return fail(kVersionNotSupported, "HTTP Version Not Supported");
  } else {
    return fail(kBadRequestStatus, "Bad Request");
  }
  request_.method = parts[0];
  request_.target = parts[1];
  // After the scheme, "host:80/folders?x=1" splits into the authority "host:80" and the path
  // "/folders", while target keeps the full text. A target that neither starts with "/" nor has
  // one of the two schemes, such as "*", is refused.
  QByteArray rest = request_.target;
  if (!rest.startsWith('/')) {
    const QByteArray lower = rest.toLower();
    const qsizetype schemeEnd = lower.startsWith("http://") ? 7 : lower.startsWith("https://") ? 8 : -1;
    if (schemeEnd < 0) return fail(kBadRequestStatus, "Bad Request");
    rest = rest.mid(schemeEnd);
    qsizetype authorityEnd = 0;
    while (authorityEnd < rest.size() && std::strchr("/?#", rest[authorityEnd]) == nullptr) ++authorityEnd;
    request_.absoluteForm = true;
    request_.authority = rest.first(authorityEnd);
    rest = rest.mid(authorityEnd);
  }
  qsizetype pathEnd = 0;
  while (pathEnd < rest.size() && rest[pathEnd] != '?' && rest[pathEnd] != '#') ++pathEnd;
  request_.path = pathEnd == 0 ? QByteArray("/") : rest.first(pathEnd);
  return true;
}

bool HttpRequestReader::readHeaderLine(const QByteArray& line) {
  // A folded line, or blanks before the colon, would be read as another header by some.
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return fail(kBadRequestStatus, "Bad Request");
  const QByteArray name = line.first(colon);
  const QByteArray value = trimBlanks(line.mid(colon + 1));
  if (!isToken(name) || !isFieldValue(value)) return fail(kBadRequestStatus, "Bad Request");
  // Lower-cased here so that headerTokens and readFraming can compare names exactly.
  request_.headers.push_back({name.toLower(), value});
  return true;
}

bool HttpRequestReader::readFraming() {
  QList<QByteArray> lengths;
  int hosts = 0;
  for (const auto& [name, value] : request_.headers) {
    if (name == "content-length") lengths.push_back(value);
    if (name == "host") ++hosts;
  }
  // Two hosts would leave the host guard to guess which one is meant.
  if (hosts > 1) return fail(kBadRequestStatus, "Bad Request");
  const QList<QByteArray> encodings = headerTokens(request_, "transfer-encoding");
  bool bodyAwaited = false;
  // Asked by header and not by token, so that a Transfer-Encoding with an empty value is not
  // passed over as a request without a body; over HTTP/1.1 it ends in 501.
  if (request_.hasHeader("transfer-encoding")) {
    if (!lengths.isEmpty() || request_.http10) return fail(kBadRequestStatus, "Bad Request");
    if (encodings != QList<QByteArray>{"chunked"}) return fail(kNotImplemented, "Not Implemented");
    stage_ = Stage::chunkSize;
    bodyAwaited = true;
  } else if (!lengths.isEmpty()) {
    // Two Content-Length headers are refused even when they agree.
    const std::optional<qint64> length = lengths.size() == 1 ? decimalLength(lengths.front()) : std::nullopt;
    if (!length) return fail(kBadRequestStatus, "Bad Request");
    if (*length > kMaxBodyBytes) return fail(kContentTooLarge, "Payload Too Large");
    remaining_ = *length;
    stage_ = Stage::fixedBody;
    // A length of 0 also goes through readBody, which finishes at once, but it asks for no interim
    // answer.
    bodyAwaited = remaining_ > 0;
  } else {
    return finish();
  }
  continueWanted_ = bodyAwaited && !request_.http10 && headerTokens(request_, "expect").contains("100-continue");
  return true;
}

bool HttpRequestReader::readBody(Stage after) {
  const qint64 taken = std::min<qint64>(remaining_, buffered());
  request_.body.append(buffer_.constData() + consumed_, taken);
  consumed_ += taken;
  remaining_ -= taken;
  if (remaining_ > 0) return false;
  // A fixed body ends the request, while a chunk still has its line end to come.
  if (after == Stage::head) return finish();
  stage_ = after;
  return true;
}

bool HttpRequestReader::readChunkSize() {
  const std::optional<QByteArray> line = takeLine(kMaxChunkLineBytes, kBadRequestStatus);
  if (!line) return false;
  // Extensions after ";" carry nothing this server uses.
  const qsizetype extension = line->indexOf(';');
  const std::optional<qint64> size = hexLength(trimBlanks(extension < 0 ? *line : line->first(extension)));
  if (!size) return fail(kBadRequestStatus, "Bad Request");
  // Bounds the sum of the chunks, not each one: with 8388600 bytes read, a chunk of 9 exceeds the
  // 8 that are left.
  if (*size > kMaxBodyBytes - request_.body.size()) return fail(kContentTooLarge, "Payload Too Large");
  remaining_ = *size;
  stage_ = *size == 0 ? Stage::trailers : Stage::chunkData;
  return true;
}

bool HttpRequestReader::readChunkEnd() {
  const std::optional<QByteArray> line = takeLine(kMaxChunkLineBytes, kBadRequestStatus);
  if (!line) return false;
  // Data longer than the declared size shows up here as a line that is not empty.
  if (!line->isEmpty()) return fail(kBadRequestStatus, "Bad Request");
  stage_ = Stage::chunkSize;
  return true;
}

bool HttpRequestReader::readTrailers() {
  while (true) {
    const std::optional<QByteArray> line = takeLine(kMaxHeadBytes - trailerBytes_, kHeaderFieldsTooLarge);
    if (!line) return false;
    if (line->isEmpty()) return finish();
    // Trailer fields are read past, not used.
    trailerBytes_ += line->size() + 2;
  }
}

// None means either waiting or failed. Callers return false for both, and failure_ tells them
// apart.
std::optional<QByteArray> HttpRequestReader::takeLine(qsizetype limit, int tooLongStatus) {
  const qsizetype end = buffer_.indexOf('\n', consumed_);
  // Without a "\n" the length is all that is buffered, so an endless line is refused before its
  // end arrives.
  const qsizetype length = (end < 0 ? buffer_.size() : end) - consumed_;
  if (length > limit + 1) {  // the 1 for a "\r" before the "\n"
    fail(tooLongStatus, tooLongStatus == kUriTooLong ? "URI Too Long"
                        : tooLongStatus == kHeaderFieldsTooLarge ? "Request Header Fields Too Large"
                                                                  : "Bad Request");
    return std::nullopt;
  }
  if (end < 0) return std::nullopt;
  QByteArray line = buffer_.mid(consumed_, length);
  consumed_ = end + 1;
  if (line.endsWith('\r')) line.chop(1);
  // A lone "\r" ends a line for some readers and not for others.
  if (line.contains('\r')) {
    fail(kBadRequestStatus, "Bad Request");
    return std::nullopt;
  }
  return line;
}

// Gives false so that a step can return the failure directly and stop the loop in next().
bool HttpRequestReader::fail(int status, const char* text) {
  failure_ = HttpFraming{status, text};
  return false;
}

bool HttpRequestReader::finish() {
  // buffer_ and consumed_ stay as they are, since the next request may already follow.
  ready_ = std::move(request_);
  request_ = ApiRequest{};
  stage_ = Stage::head;
  headLines_ = 0;
  headBytes_ = 0;
  trailerBytes_ = 0;
  remaining_ = 0;
  continueWanted_ = false;  // the body came with the head
  return true;
}

// Small leftovers wait, as removing from the front moves the rest of the buffer, which would cost
// one move for each pipelined request.
void HttpRequestReader::dropConsumed() {
  if (consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  } else if (consumed_ > kCompactAfterBytes) {
    buffer_.remove(0, consumed_);
    consumed_ = 0;
  }
}

}  // namespace velmora
