// The sync server and the e-mail code service of the tests as a program of its own, for trying
// the sign-up by hand: it listens on 127.0.0.1 at the given port (0: any free one) and prints
// every code it mails. scripts/run starts it when the build names no real service.
// VELMORA_FAKE_SERVICE_CODE=123456 makes every mailed code that one, for scripted runs.
// VELMORA_FAKE_SERVICE_CONTROL=/tmp/fake.sock takes commands for the server's side of other
// members at that local socket (fake_service_control.h), for checks of live collaboration.
//
//   build/bin/velmora_fake_service 8765
//   VELMORA_SERVICE_BASE_ADDRESS=http://127.0.0.1:8765 scripts/run
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "tests/fakes/fake_service_control.h"
#include "tests/fakes/fake_sync_server.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int port = argc > 1 ? std::atoi(argv[1]) : 8765;
  if (port < 0 || port > 65535 || (port == 0 && (argc < 2 || std::string(argv[1]) != "0"))) {
    std::fprintf(stderr, "usage: velmora_fake_service [port]\n");
    return 2;
  }
  try {
    velmora::testing::FakeSyncServer server(static_cast<quint16>(port));
    if (const char* code = std::getenv("VELMORA_FAKE_SERVICE_CODE"); code != nullptr && *code != '\0') {
      server.fixedCode = code;
    }
    std::unique_ptr<velmora::testing::FakeServiceControl> control;
    if (const char* path = std::getenv("VELMORA_FAKE_SERVICE_CONTROL"); path != nullptr && *path != '\0') {
      control = std::make_unique<velmora::testing::FakeServiceControl>(server, QString::fromUtf8(path));
    }
    server.codeMailed = [](const std::string& email, const std::string& code) {
      std::printf("Code for %s: %s\n", email.c_str(), code.c_str());
      std::fflush(stdout);
    };
    std::printf("Fake service at %s (VELMORA_SERVICE_BASE_ADDRESS=%s)\n", server.address().c_str(),
                server.address().c_str());
    std::fflush(stdout);
    return application.exec();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
