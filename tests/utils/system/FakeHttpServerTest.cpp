// The loopback server that stands in for remote peers, driven over a raw
// socket so its own parsing is checked, not the client's.

#include "support/FakeHttpServer.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace fakehttpservertest_detail {

// Reads until `count` complete answers with Content-Length arrived or the
// peer closed; returns everything read.
QByteArray ReadAnswers(QTcpSocket& s, int count)
{
    QByteArray all;
    // Scans from the start on each call, stepping pos over one whole answer at a time, so it does
    // not matter how the bytes were split on arrival.
    auto complete = [&] {
        int found = 0;
        qsizetype pos = 0;
        while (found < count) {
            const qsizetype head = all.indexOf("\r\n\r\n", pos);
            if (head < 0)
                return false;
            // A length found beyond this header block belongs to a later answer, so it is ignored
            // and the body is taken as empty.
            const qsizetype cl = all.indexOf("Content-Length: ", pos);
            // 16 is the length of "Content-Length: ". For "Content-Length: 11" the line break is
            // 18 bytes after cl, which leaves 18 - 16 = 2 characters, "11".
            const qsizetype len = (cl >= 0 && cl < head)
                ? all.mid(cl + 16, all.indexOf("\r\n", cl) - cl - 16).toLongLong()
                : 0;
            if (all.size() < head + 4 + len)
                return false;
            pos = head + 4 + len;
            ++found;
        }
        return true;
    };
    while (!complete()) {
        // Fails on a timeout or when the peer closes. What has arrived is still returned, so the
        // caller's checks can print it.
        if (!s.waitForReadyRead(5000))
            break;
        all += s.readAll();
    }
    return all;
}

} // namespace fakehttpservertest_detail

class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // Answers with the method, a space and the body, for whichever method is used. The tests
        // read from this what the server understood.
        server.on("*", "/echo", [](const FakeHttpRequest& rq) {
            return FakeHttpResponse::bytes(200, rq.method + ' ' + rq.body, "text/plain");
        });
        ASSERT_TRUE(connect());
    }
    bool connect()
    {
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        return socket.waitForConnected(5000);
    }
    FakeHttpServer server;
    QTcpSocket socket;
};

TEST_F(FakeHttpServerTest, ReadsChunkedAndSizedBodiesOnOneKeptConnection)
{
    // Two requests in one write. The first body is split into chunks of 3 and 4 bytes, with a
    // chunk extension and a trailer that must not end up in the body; the second announces 5 bytes
    // but brings only "hel".
    socket.write("POST /echo?x=%E4%B8%AD&y=a+b HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "3\r\nabc\r\n4;ext=1\r\ndefg\r\n0\r\nTrailer: t\r\n\r\n"
                 "PUT /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhel");
    socket.flush();
    // Once the first request is recorded, the server has dealt with it while the second is still
    // two bytes short.
    ASSERT_TRUE(server.waitForRequests(1));
    socket.write("lo"); // the rest of the second body comes later
    const QByteArray answers = fakehttpservertest_detail::ReadAnswers(socket, 2);
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 200 OK\r\n")) << answers.constData();
    EXPECT_TRUE(answers.contains("POST abcdefg")) << answers.constData();
    EXPECT_TRUE(answers.contains("PUT hello")) << answers.constData();
    EXPECT_TRUE(answers.contains("Connection: keep-alive"));

    const QList<FakeHttpRequest> rqs = server.requests();
    ASSERT_EQ(rqs.size(), 2);
    EXPECT_EQ(rqs[0].method, "POST");
    EXPECT_EQ(rqs[0].path, u"/echo"_qs);
    // The raw query stays encoded; queryValue decodes it, turning %E4%B8%AD into one character and
    // "+" into a space.
    EXPECT_EQ(rqs[0].query, u"x=%E4%B8%AD&y=a+b"_qs);
    EXPECT_EQ(rqs[0].queryValue(u"x"_qs), u"中"_qs);
    EXPECT_EQ(rqs[0].queryValue(u"y"_qs), u"a b"_qs);
    EXPECT_EQ(rqs[0].body, "abcdefg");
    EXPECT_EQ(rqs[1].body, "hello");
    // Sent as "Content-Length", asked for in lower case: header names are matched without regard
    // to case.
    EXPECT_EQ(rqs[1].header("content-length"), "5");
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(FakeHttpServerTest, ClosesWhenAskedAndAnswersUnknownPathsWith404)
{
    socket.write("GET /nowhere HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    const QByteArray answer = fakehttpservertest_detail::ReadAnswers(socket, 1);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n")) << answer.constData();
    EXPECT_TRUE(answer.contains("Connection: close"));
    // The close may already have been noticed while reading, and waitForDisconnected returns false
    // on an unconnected socket, so the state is checked first.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));

    // A fallback takes what no route matches; a later route for a pair wins.
    server.setFallback(
        [](const FakeHttpRequest& rq) { return FakeHttpResponse::text(200, u"any "_qs + rq.path); });
    server.on("GET", "/r", FakeHttpResponse::text(200, u"first"_qs));
    server.on("GET", "/r", FakeHttpResponse::text(201, u"second"_qs));
    // The first connection was closed by the server, so the next requests need a new socket.
    QTcpSocket s2;
    s2.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(s2.waitForConnected(5000));
    s2.write("GET /nowhere HTTP/1.1\r\nHost: h\r\n\r\nGET /r HTTP/1.1\r\nHost: h\r\n\r\n");
    const QByteArray answers = fakehttpservertest_detail::ReadAnswers(s2, 2);
    EXPECT_TRUE(answers.contains("any /nowhere")) << answers.constData();
    EXPECT_TRUE(answers.contains("HTTP/1.1 201 Created")) << answers.constData();
    EXPECT_TRUE(answers.contains("second"));
}

TEST_F(FakeHttpServerTest, SplitsMultipartBodies)
{
    // The line break before a boundary belongs to the boundary, not to the data. The second part
    // is therefore "line1\r\nline2", with its inner break kept and the last one dropped.
    const QByteArray body = "--XyZ\r\n"
                            "Content-Disposition: form-data; name=\"note\"\r\n\r\n"
                            "hello\r\n"
                            "--XyZ\r\n"
                            "Content-Disposition: form-data; name=\"FileName\"; filename=\"a b.txt\"\r\n"
                            "Content-Type: text/plain\r\n\r\n"
                            "line1\r\nline2\r\n"
                            "--XyZ--\r\n";
    // The boundary is quoted here but appears without quotes in the body, so the server has to
    // strip them.
    socket.write("POST /echo HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=\"XyZ\"\r\n"
                 "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The answer itself is not needed; waiting for it makes sure the request was handled before
    // lastRequest is read.
    fakehttpservertest_detail::ReadAnswers(socket, 1);
    const FakeHttpRequest rq = server.lastRequest();
    ASSERT_EQ(rq.parts.size(), 2);
    EXPECT_EQ(rq.parts[0].name, "note");
    EXPECT_TRUE(rq.parts[0].fileName.isEmpty());
    EXPECT_EQ(rq.parts[0].data, "hello");
    const FakeHttpPart* file = rq.part("FileName");
    // Stops the test here if no part has that name, before the pointer is used. It points into rq,
    // which must stay alive as long.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "a b.txt");
    EXPECT_EQ(file->contentType, "text/plain");
    EXPECT_EQ(file->data, "line1\r\nline2");
}

TEST_F(FakeHttpServerTest, HeadAnd204CarryNoBody)
{
    server.on("GET", "/empty", FakeHttpResponse::text(204, u"ignored"_qs));
    socket.write("HEAD /echo HTTP/1.1\r\nHost: h\r\n\r\nGET /empty HTTP/1.1\r\nHost: h\r\n\r\nGET /echo "
                 "HTTP/1.1\r\nHost: h\r\n\r\n");
    QByteArray all;
    // ReadAnswers does not fit here, as it would wait for the 5 bytes that the HEAD answer
    // announces but does not carry. The loop instead ends on three status lines and the last body,
    // "GET ".
    while ((all.count("HTTP/1.1 ") < 3 || !all.endsWith("GET ")) && socket.waitForReadyRead(5000))
        all += socket.readAll();
    // HEAD tells the length of "HEAD " without sending it; 204 has no length.
    EXPECT_TRUE(all.startsWith("HTTP/1.1 200 OK\r\n")) << all.constData();
    EXPECT_TRUE(all.contains("Content-Length: 5\r\n"));
    EXPECT_FALSE(all.contains("HEAD "));
    const qsizetype noContent = all.indexOf("HTTP/1.1 204 No Content");
    ASSERT_GE(noContent, 0);
    const qsizetype third = all.indexOf("HTTP/1.1 200", noContent);
    ASSERT_GT(third, noContent);
    // Looks only at the bytes between the second and third status lines, because both other
    // answers do have a length.
    EXPECT_FALSE(all.mid(noContent, third - noContent).contains("Content-Length"));
    EXPECT_TRUE(all.endsWith("\r\n\r\nGET "));
}

TEST(FakeHttpServerLifecycle, StopsAndStartsAgainOnAFreePort)
{
    FakeHttpServer server;
    EXPECT_FALSE(server.isRunning());
    ASSERT_TRUE(server.start());
    const quint16 first = server.port();
    EXPECT_NE(first, 0);
    EXPECT_EQ(server.baseUrl(), u"http://127.0.0.1:%1"_qs.arg(first));

    FakeHttpServer other;
    // Asks for the exact port that the first server holds, so listening must fail and leave this
    // one stopped.
    EXPECT_FALSE(other.start(first)); // taken
    EXPECT_FALSE(other.isRunning());

    server.stop();
    EXPECT_FALSE(server.isRunning());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, first);
    // After stop the port no longer accepts connections.
    EXPECT_FALSE(s.waitForConnected(2000));
    ASSERT_TRUE(server.start());
    // Started without a port, the server takes a free one, which need not be the earlier number;
    // only a valid port is required.
    EXPECT_NE(server.port(), 0);
}
