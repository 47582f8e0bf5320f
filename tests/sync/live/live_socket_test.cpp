// The live WebSocket client against a server that writes its bytes by hand, and against the
// toolkit's server over TLS.
#include "app/sync/live/live_socket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <string>
#include <vector>

#include "app/sync/live/live_connection.h"
#include "app/sync/live/web_socket_handshake.h"
#include "tests/fakes/manual_live_timers.h"
#include "tests/fakes/test_keys.h"
#include "tests/sync/live/raw_web_socket_server.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::rawClosePayload;
using testing::rawServerFrame;
using testing::rawServerFrameHeader;
using namespace std::chrono_literals;

// Feeds LiveSocket bytes built by hand and records its signals and the frames it sends back. The
// fixture keeps connected, error and disconnected in one list to show their order, with error
// codes and message contents in lists of their own. A test opens the socket, lets the server send,
// then waits for messages or for the socket to reach its unconnected state. Two tables run the
// same checks over refused handshakes and faulty frames. The remaining tests cover TLS, a
// LiveConnection on top of the socket, and a server that stays silent.
constexpr std::uint8_t kFinText = 0x81;
// The first byte of a frame holds the end-of-message bit 0x80 and, in its low four bits, the
// opcode: 0x82 is a complete message (0x80) of binary data (2). Continuation has opcode 0, so its
// last fragment is plain 0x80.
constexpr std::uint8_t kFinBinary = 0x82;
constexpr std::uint8_t kFinClose = 0x88;
constexpr std::uint8_t kFinPing = 0x89;
constexpr std::uint8_t kFinPong = 0x8A;
constexpr std::uint8_t kFinContinuation = 0x80;
constexpr std::uint8_t kFirstText = 0x01;  // a text message's first fragment, more to come
// In WebSocket, clients mask their frames and servers do not. Passing this key to rawServerFrame
// makes a server frame the client has to refuse.
constexpr std::array<char, 4> kServerMask{'\x12', '\x34', '\x56', '\x78'};

// Everything a socket tells, in order.
class LiveSocketTest : public ::testing::Test {
 protected:
  void open(const QUrl& url, std::chrono::milliseconds openingDeadline = kLiveOpeningDeadline) {
    // Replaces the socket of an earlier open in the same test. The recorded lists are kept, so a
    // test that opens twice clears what it wants to compare afresh.
    socket = std::make_unique<LiveSocket>(kLiveMaxIncomingMessageBytes, openingDeadline);
    // All handlers are connected before open is called, so a signal from the very start of the
    // opening is recorded too.
    QObject::connect(socket.get(), &LiveSocket::connected, [this] { events.push_back("connected"); });
    QObject::connect(socket.get(), &LiveSocket::disconnected, [this] { events.push_back("disconnected"); });
    QObject::connect(socket.get(), &LiveSocket::error, [this](QAbstractSocket::SocketError error) {
      // An error goes into both lists: the code for its kind, the word in events for its place
      // among the other signals.
      errors.push_back(error);
      events.push_back("error");
    });
    QObject::connect(socket.get(), &LiveSocket::textMessageReceived,
                     [this](const QString& text) { texts.push_back(text.toStdString()); });
    QObject::connect(socket.get(), &LiveSocket::binaryMessageReceived,
                     [this](const QByteArray& data) { binaries.push_back(data.toStdString()); });
    socket->open(url);
  }
  // For tests that start behind a good handshake. Tests where the opening fails call open
  // directly, because this wait would run into its limit.
  void openAndConnect() {
    open(server.url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5000));
  }
  // Waits on the state and not on a signal, so it serves clean ends, errors and failed openings
  // alike. What was signalled on the way is then compared through events.
  bool waitForEnd() {
    return QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 5000);
  }

  testing::RawWebSocketServer server;
  std::unique_ptr<LiveSocket> socket;
  std::vector<std::string> events;
  std::vector<QAbstractSocket::SocketError> errors;
  std::vector<std::string> texts;
  std::vector<std::string> binaries;
};

TEST_F(LiveSocketTest, TheOpeningRequestAsksForAnUpgradeAndTheKeysAnswerIsChecked) {
  EXPECT_EQ(webSocketAcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");  // RFC 6455 §1.3

  open(server.url("/sync/live?x=1"));
  ASSERT_TRUE(server.waitForHandshake());
  // Anchored at both ends, so an added, missing or reordered header fails the test. Sixteen random
  // bytes make 22 base64 characters and two padding signs, which is the shape the key group asks
  // for.
  const QRegularExpression request(
      QStringLiteral("^GET /sync/live\\?x=1 HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                     "Connection: Upgrade\r\nSec-WebSocket-Key: ([A-Za-z0-9+/]{22}==)\r\n"
                     "Sec-WebSocket-Version: 13\r\n\r\n$")
          .arg(server.port()));
  const QRegularExpressionMatch match = request.match(QString::fromLatin1(server.request()));
  ASSERT_TRUE(match.hasMatch()) << server.request().toStdString();
  // The pattern checks the key's characters; decoding it confirms the 16 bytes the protocol asks
  // for.
  EXPECT_EQ(QByteArray::fromBase64(match.captured(1).toLatin1()).size(), 16);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 5000));
  EXPECT_THAT(events, ElementsAre("connected"));
}

struct BadHandshake {
  // Also becomes the last part of the test's name, where googletest takes letters, digits and
  // underscores, so no blanks or dashes.
  const char* name;
  // Called with the key the client sent, so a row can give the matching accept value and be wrong
  // in one other point alone.
  testing::RawWebSocketServer::Answer answer;
  const char* error;
};

// googletest finds this by its argument type and prints the row's name. Without it, a failure
// would show the struct as raw bytes.
void PrintTo(const BadHandshake& handshake, std::ostream* out) { *out << handshake.name; }

class LiveSocketHandshakeTest : public LiveSocketTest, public ::testing::WithParamInterface<BadHandshake> {};

// The table's rows share one error code, so the error text is what tells them apart. The socket
// never reports connected, and since no WebSocket connection came about, it sends no close frame
// either: the server sees the connection end with no frames.
TEST_P(LiveSocketHandshakeTest, AnAnswerThatIsNoUpgradeFailsTheOpening) {
  server.setAnswer(GetParam().answer);
  open(server.url());
  ASSERT_TRUE(waitForEnd());
  EXPECT_THAT(events, ElementsAre("error", "disconnected"));
  EXPECT_THAT(errors, ElementsAre(QAbstractSocket::ConnectionRefusedError));
  EXPECT_EQ(socket->errorString().toStdString(), GetParam().error);
  EXPECT_TRUE(server.waitForClientClose());
  EXPECT_TRUE(server.frames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LiveSocketHandshakeTest,
    ::testing::Values(
        BadHandshake{"WrongAcceptKey",
                     [](const QByteArray&) {
                       // A well-formed accept value, but for a fixed key and not for the one in
                       // this request.
                       return testing::RawWebSocketServer::acceptingAnswer("dGhlIHNhbXBsZSBub25jZQ==");
                     },
                     "the server's Sec-WebSocket-Accept does not match the key that was sent"},
        BadHandshake{"Status200",
                     [](const QByteArray&) { return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); },
                     "the server answered the opening handshake with status 200 instead of 101"},
        BadHandshake{"NoUpgradeHeader",
                     [](const QByteArray& key) {
                       // The accept value is right for the key, so the missing Upgrade header is
                       // the one reason to refuse.
                       return "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                              testing::RawWebSocketServer::acceptFor(key) + "\r\n\r\n";
                     },
                     "the server's handshake answer does not upgrade to websocket"},
        BadHandshake{"ExtensionNotOffered",
                     [](const QByteArray& key) {
                       QByteArray answer = testing::RawWebSocketServer::acceptingAnswer(key);
                       // The answer ends with the line break of its last header and then an empty
                       // line. Stepping back two bytes puts the new header in front of that empty
                       // line, still inside the head.
                       return answer.insert(answer.size() - 2, "Sec-WebSocket-Extensions: permessage-deflate\r\n");
                     },
                     "the server chose an extension that was not offered"},
        // Bytes that never end the head are not waited for beyond the bound.
        BadHandshake{"EndlessHead",
                     [](const QByteArray&) {
                       // 20000 bytes of padding with no empty line behind them go past the bound
                       // of 16384, so the client must give up without having seen the end of the
                       // head.
                       return "HTTP/1.1 101 Switching Protocols\r\nX-Padding: " + QByteArray(20000, 'x');
                     },
                     "the server's handshake answer is longer than 16384 bytes"}),
    [](const ::testing::TestParamInfo<BadHandshake>& info) { return std::string(info.param.name); });

TEST_F(LiveSocketTest, FragmentsAreJoinedPingsAnsweredAndEveryClientFrameIsMaskedAfresh) {
  openAndConnect();
  // In UTF-8 this is seven bytes: G, r, two for ü, two for ß, and e. The first three end with the
  // first half of ü, so neither fragment is valid text by itself; decoding has to wait for the
  // joined message.
  const QByteArray greeting = QString("Grüße").toUtf8();
  const QByteArray medium(300, 'm');    // the 16-bit length form
  const QByteArray large(70000, 'l');   // the 64-bit length form
  // The text splits inside the two bytes of "ü", and a ping comes between its fragments.
  server.send(rawServerFrame(kFirstText, greeting.left(3)) + rawServerFrame(kFinPing, "beat") +
              rawServerFrame(kFinContinuation, greeting.mid(3)) + rawServerFrame(kFinBinary, QByteArray("\x00\xFF", 2)) +
              rawServerFrame(kFinPong, "unasked") + rawServerFrame(kFinText, medium) + rawServerFrame(kFinText, large));
  // The greeting counts once although it came in two fragments. With the two long messages that
  // makes three.
  ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 3; }, 5000));
  EXPECT_EQ(texts[0], "Grüße");
  EXPECT_EQ(texts[1], medium.toStdString());
  EXPECT_EQ(texts[2], large.toStdString());
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end.
  EXPECT_THAT(binaries, ElementsAre(std::string("\x00\xFF", 2)));

  EXPECT_EQ(socket->sendTextMessage("first"), 5);
  // The result counts UTF-8 bytes and not characters: 200 times é at two bytes each is 400. That
  // length also makes the client write the 16-bit length form itself.
  EXPECT_EQ(socket->sendTextMessage(QString(200, QChar(u'é'))), 400);
  ASSERT_TRUE(server.waitForFrames(3));
  const std::vector<testing::ClientFrame> frames = server.frames();
  // One pong and two texts. The pong the server sent unasked gets no answer, and neither do its
  // data frames.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].firstByte, kFinPong);
  // A pong carries back the payload of the ping it answers.
  EXPECT_EQ(frames[0].payload, "beat");
  EXPECT_EQ(frames[1].firstByte, kFinText);
  EXPECT_EQ(frames[1].payload, "first");
  EXPECT_EQ(frames[2].firstByte, kFinText);
  EXPECT_EQ(QString::fromUtf8(frames[2].payload), QString(200, QChar(u'é')));
  for (const testing::ClientFrame& frame : frames) EXPECT_TRUE(frame.masked);
  // Fresh masks: three equal random masks would come once in 2^64 runs.
  EXPECT_FALSE(frames[0].mask == frames[1].mask && frames[1].mask == frames[2].mask);
  EXPECT_THAT(events, ElementsAre("connected"));
}

TEST_F(LiveSocketTest, ABurstOfSmallFramesArrivesWholeAndInOrderWithAFrameSplitInItsHeader) {
  openAndConnect();
  QByteArray burst;
  for (int i = 0; i < 5000; ++i) burst += rawServerFrame(kFinText, QByteArray::number(i));
  // The header is the first byte, the marker 126 and two length bytes. 300 is 0x012C, so cutting
  // after three bytes leaves 0x01 in the burst and sends 0x2C later. The client has to keep the
  // partial header until then.
  const QByteArray tail = rawServerFrame(kFinText, QByteArray(300, 't'));  // the 16-bit length form
  // The burst ends inside the tail's length field; its rest comes only once the burst was read.
  server.send(burst + tail.left(3));
  // Waiting for the whole burst first makes sure the cut header is really left over in the client
  // before the rest arrives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 5000; }, 5000));
  server.send(tail.mid(3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 5001; }, 5000));
  // ASSERT stops at the first text out of place, where EXPECT could print thousands of follow-up
  // failures.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(texts[static_cast<std::size_t>(i)], std::to_string(i));
  EXPECT_EQ(texts.back(), std::string(300, 't'));
  EXPECT_THAT(events, ElementsAre("connected"));
}

struct BadFrame {
  const char* name;
  QByteArray bytes;
  // The code the client has to put in its close frame: 1002 for a breach of the protocol, 1007 for
  // text that is not valid, 1009 for a message that is too big.
  std::uint16_t closeCode;
  const char* error;
};

void PrintTo(const BadFrame& frame, std::ostream* out) { *out << frame.name; }

class LiveSocketBadFrameTest : public LiveSocketTest, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(LiveSocketBadFrameTest, FailsTheConnectionWithItsCloseCodeAndDeliversNothing) {
  openAndConnect();
  // A good message right behind the bad frame: nothing after a fault is read.
  server.send(GetParam().bytes + rawServerFrame(kFinText, "{\"type\":\"changed\"}"));
  ASSERT_TRUE(waitForEnd());
  // The order matters to the owner of the socket: the error comes first, so its text is available
  // before the disconnect is reported.
  EXPECT_THAT(events, ElementsAre("connected", "error", "disconnected"));
  EXPECT_THAT(errors, ElementsAre(QAbstractSocket::UnknownSocketError));
  EXPECT_EQ(socket->errorString().toStdString(), GetParam().error);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(binaries.empty());

  ASSERT_TRUE(server.waitForClientClose());
  const std::vector<testing::ClientFrame> frames = server.frames();
  // The close frame is the one thing the client sends. A ping among the faulty frames gets no
  // pong.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].firstByte, kFinClose);
  EXPECT_TRUE(frames[0].masked);
  EXPECT_EQ(frames[0].closeCode(), GetParam().closeCode);
}

// 0x83 is a complete frame with the unassigned opcode 3, and 0x09 a ping without the end bit. A
// 126-byte ping is one over the limit for control frames. C0 AF spells a slash in more bytes than
// needed. ED A0 80 is a surrogate, split so that the check must run across fragments. The last row
// sends 524289 bytes and announces 524288 more: 1048577, one over the limit, though each fragment
// alone is well below it.
INSTANTIATE_TEST_SUITE_P(
    Frames, LiveSocketBadFrameTest,
    ::testing::Values(
        BadFrame{"MaskedText", rawServerFrame(kFinText, "{\"type\":\"changed\"}", kServerMask), 1002,
                 "the server sent a masked frame"},
        BadFrame{"ReservedBit", rawServerFrame(kFinText | 0x40, "hello"), 1002,
                 "the server sent a frame with a reserved bit set"},
        BadFrame{"UnknownOpcode", rawServerFrame(0x83, "hello"), 1002, "the server sent a frame of unknown opcode 3"},
        BadFrame{"FragmentedPing", rawServerFrame(0x09, "beat"), 1002, "the server sent a fragmented control frame"},
        BadFrame{"LongPing", rawServerFrame(kFinPing, QByteArray(126, 'p')), 1002,
                 "the server sent a control frame of more than 125 bytes"},
        BadFrame{"ContinuationWithoutStart", rawServerFrame(kFinContinuation, "lo"), 1002,
                 "the server sent a continuation frame without a message to continue"},
        BadFrame{"NewMessageInsideAFragmentedOne", rawServerFrame(kFirstText, "Hel") + rawServerFrame(kFinText, "lo"),
                 1002, "the server started a new message before it ended the last one"},
        BadFrame{"OneByteClose", rawServerFrame(kFinClose, "\x03"), 1002, "the server sent a close frame of one byte"},
        BadFrame{"OverlongUtf8", rawServerFrame(kFinText, "\xC0\xAF"), 1007,
                 "the server sent a text message that is not UTF-8"},
        BadFrame{"SurrogateInUtf8", rawServerFrame(kFirstText, "a\xED") + rawServerFrame(kFinContinuation, "\xA0\x80"),
                 1007, "the server sent a text message that is not UTF-8"},
        // Only the header comes: the frame is refused before its megabyte is waited for.
        BadFrame{"FrameOverTheLimit", rawServerFrameHeader(kFinBinary, kLiveMaxIncomingMessageBytes + 1), 1009,
                 "the server sent a message of more than 1048576 bytes"},
        BadFrame{"MessageOverTheLimitInFragments",
                 rawServerFrame(kFirstText, QByteArray(kLiveMaxIncomingMessageBytes / 2 + 1, 'a')) +
                     rawServerFrameHeader(kFinContinuation, kLiveMaxIncomingMessageBytes / 2),
                 1009, "the server sent a message of more than 1048576 bytes"}),
    [](const ::testing::TestParamInfo<BadFrame>& info) { return std::string(info.param.name); });

TEST_F(LiveSocketTest, AServerCloseIsAnsweredWithItsCodeAndEndsWithoutAnError) {
  openAndConnect();
  server.send(rawServerFrame(kFinClose, rawClosePayload(1001, "restart")));
  ASSERT_TRUE(waitForEnd());
  // Once the client's side has ended no more frames can follow, so the count below is final.
  ASSERT_TRUE(server.waitForClientClose());
  EXPECT_THAT(events, ElementsAre("connected", "disconnected"));
  const std::vector<testing::ClientFrame> frames = server.frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].masked);
  // The client repeats the code it was given and does not put 1000 in its place.
  EXPECT_EQ(frames[0].closeCode(), 1001);
}

TEST_F(LiveSocketTest, AClientCloseWaitsForTheServersAnswer) {
  openAndConnect();
  socket->close(webSocketClose::normal);
  // Closing is a handshake of its own: the client has sent its close frame and stays in this state
  // until the server's arrives.
  EXPECT_EQ(socket->state(), QAbstractSocket::ClosingState);
  // Nothing may follow a close frame, so the text is refused with -1 and not queued.
  EXPECT_EQ(socket->sendTextMessage("late"), -1);
  ASSERT_TRUE(server.waitForFrames(1));
  EXPECT_EQ(server.frames()[0].closeCode(), 1000);
  // The text reaches the client while it is closing and must not be delivered; the close behind it
  // completes the handshake.
  server.send(rawServerFrame(kFinText, "after the close") + rawServerFrame(kFinClose, rawClosePayload(1000)));
  ASSERT_TRUE(waitForEnd());
  EXPECT_THAT(events, ElementsAre("connected", "disconnected"));
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(server.frames().size(), 1u) << "a close is not answered twice";
}

TEST_F(LiveSocketTest, AServerThatGoesWithoutACloseIsARemoteClose) {
  openAndConnect();
  server.drop();
  ASSERT_TRUE(waitForEnd());
  // Unlike an end with close frames, a bare end of the connection counts as an error, and that is
  // signalled before the disconnect.
  EXPECT_THAT(events, ElementsAre("connected", "error", "disconnected"));
  EXPECT_THAT(errors, ElementsAre(QAbstractSocket::RemoteHostClosedError));
}

// A wss:// address goes over TLS to a server whose certificate the client trusts.
class LiveSocketTlsTest : public LiveSocketTest {
 protected:
  void SetUp() override {
    QSslConfiguration serverTls;
    serverTls.setLocalCertificate(certificate.certificate);
    serverTls.setPrivateKey(certificate.privateKey);
    tlsServer.setSslConfiguration(serverTls);
    // Port 0 lets the system pick a free port, which address() then reads back.
    ASSERT_TRUE(tlsServer.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&tlsServer, &QWebSocketServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the loop takes them until none is
      // left.
      while (QWebSocket* accepted = tlsServer.nextPendingConnection()) {
        // Ties the accepted socket to the server, which then deletes it along with itself.
        accepted->setParent(&tlsServer);
        QObject::connect(accepted, &QWebSocket::textMessageReceived,
                         [accepted](const QString& text) { accepted->sendTextMessage("echo " + text); });
      }
    });
  }
  // The default TLS configuration belongs to the whole process. Without this, the added
  // certificate would stay trusted in tests that run later.
  void TearDown() override { QSslConfiguration::setDefaultConfiguration(systemTls); }
  QUrl address() const { return QUrl(QStringLiteral("wss://127.0.0.1:%1/live").arg(tlsServer.serverPort())); }

  // Taken when the fixture is built, before the test body changes the default, so TearDown has the
  // untouched state to return to.
  const QSslConfiguration systemTls = QSslConfiguration::defaultConfiguration();
  const testing::TestCertificate certificate = testing::makeLocalCertificate();
  QWebSocketServer tlsServer{"live", QWebSocketServer::SecureMode};
};

TEST_F(LiveSocketTlsTest, ATrustedServerIsReachedAndAnUntrustedOneRefused) {
  open(address());
  // First attempt with the system's own certificates, which do not include this one. The handshake
  // fails and the socket ends without having reported connected.
  ASSERT_TRUE(waitForEnd());
  EXPECT_THAT(errors, ElementsAre(QAbstractSocket::SslHandshakeFailedError));
  EXPECT_THAT(events, ElementsAre("error", "disconnected"));

  QSslConfiguration trusting = systemTls;
  // Added to a copy of the system's configuration, so the trust already there remains.
  trusting.addCaCertificate(certificate.certificate);
  // Has to come before the next open, because a socket takes over the default configuration that
  // holds when it is made.
  QSslConfiguration::setDefaultConfiguration(trusting);
  events.clear();
  open(address());
  ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5000));
  EXPECT_EQ(socket->sendTextMessage("hello"), 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.empty(); }, 5000));
  // The echo shows that text gets through the encrypted connection in both directions.
  EXPECT_THAT(texts, ElementsAre("echo hello"));
}

TEST(LiveConnectionOverLiveSocketTest, AMaskedNoticeIsNotHandledAndTheConnectionComesBack) {
  testing::RawWebSocketServer server;
  testing::ManualLiveTimers timers;
  std::vector<std::string> changed;
  // Declared after the server, the timers and the list, so it is destroyed before the things it
  // refers to.
  LiveConnection live("http://127.0.0.1:" + std::to_string(server.port()), "token",
                      LiveCallbacks{.changed = [&](const std::string& id) { changed.push_back(id); }}, timers.factory());
  live.openLiveSocket();
  ASSERT_TRUE(server.waitForFrames(1)) << "the hello";
  // A valid notice apart from its mask. It therefore has to be stopped by the socket before the
  // connection could read it.
  server.send(rawServerFrame(kFinText, R"({"type":"changed","spaceId":"r1"})", kServerMask));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !live.hasSocket(); }, 5000));
  EXPECT_TRUE(changed.empty());
  EXPECT_THAT(timers.running(), ElementsAre(1000ms));
  // The hello was the first frame, so the second, at index 1, is the close with the code for a
  // breach of the protocol.
  ASSERT_TRUE(server.waitForFrames(2));
  EXPECT_EQ(server.frames()[1].closeCode(), 1002);

  ASSERT_TRUE(timers.fire(1s));
  ASSERT_TRUE(server.waitForConnections(2));
  ASSERT_TRUE(server.waitForFrames(1));
  // The same kind of notice without a mask, over the new connection. The list then holds r2 alone,
  // so r1 was not delivered late either.
  server.send(rawServerFrame(kFinText, R"({"type":"changed","spaceId":"r2"})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.empty(); }, 5000));
  EXPECT_THAT(changed, ElementsAre("r2"));
}

// A server that takes the connection and never answers the handshake must not hold the client
// forever: the opening fails at its deadline, and the connection's reconnect takes over.
TEST_F(LiveSocketTest, AServerThatNeverAnswersTheHandshakeFailsTheOpeningAtItsDeadline) {
  // An empty answer stands for silence: the request is read and no byte goes back.
  server.setAnswer([](const QByteArray&) { return QByteArray(); });
  // The short deadline replaces the fixture's default, so the test does not sit through the real
  // one.
  open(server.url(), 200ms);
  // The request has arrived, so the timeout below is about the missing answer and not about
  // reaching the server.
  ASSERT_TRUE(server.waitForHandshake());
  ASSERT_TRUE(waitForEnd());
  EXPECT_THAT(events, ElementsAre("error", "disconnected"));
  // A code of its own: an answer that is no upgrade gives ConnectionRefusedError, no answer at all
  // gives a timeout.
  EXPECT_THAT(errors, ElementsAre(QAbstractSocket::SocketTimeoutError));
  EXPECT_TRUE(socket->errorString().contains("opening handshake")) << socket->errorString().toStdString();
}

}  // namespace
}  // namespace velmora
