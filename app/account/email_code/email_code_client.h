#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace velmora {

// The outcome of asking for a code: sent, or the text that tells the user why not.
struct CodeRequestResult {
  std::optional<std::string> error{};
  bool sent = false;
};

// The code service's answer body as a JSON object; anything that is not one reads as {}.
nlohmann::ordered_json decodeServiceReply(const QByteArray& body);

// The user's text for a refused request or code, from the answer's "error" and "left".
std::string codeErrorMessage(const nlohmann::ordered_json& reply);

// Talks to the code service: POST requests with JSON bodies, each answered within the limit.
// Nothing throws; every failure is a text for the user. One client lives with the controller.
class EmailCodeClient {
 public:
  explicit EmailCodeClient(std::string baseAddress,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(12'000));
  ~EmailCodeClient();
  EmailCodeClient(const EmailCodeClient&) = delete;
  EmailCodeClient& operator=(const EmailCodeClient&) = delete;

  const std::string& baseAddress() const { return baseAddress_; }

  // Asks the service to mail a code to the address; renew is passed on as it is.
  QCoro::Task<CodeRequestResult> requestEmailCode(std::string email, std::string name, bool renew = false);
  // None when the service accepted the code for the address, else the user's text.
  QCoro::Task<std::optional<std::string>> checkEmailCode(std::string code, std::string email);

 private:
  struct Reply;
  QCoro::Task<Reply> post(std::string path, nlohmann::ordered_json body);

  std::string baseAddress_;
  std::chrono::milliseconds limit_;
  std::unique_ptr<QNetworkAccessManager> http_;
};

}  // namespace velmora
