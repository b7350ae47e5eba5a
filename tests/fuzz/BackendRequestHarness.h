#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

// Runs one raw HTTP request through the backend's request handling as the server does (the
// connection guard, then the routes and handlers) against a fresh store in memory, and checks
// what every answer must be. Shared by the fuzz target and the test that replays its inputs.
//
// The store holds a signed-in device account (token "fuzz-token"), a member signed in by e-mail
// ("member@example.org", password "pw", token "fuzz-member-token") and the code 123456 waiting
// for "member@example.org" and "new@example.org"; the peer is a trusted proxy, so an
// X-Forwarded-For header picks the source the limits count.
namespace backendfuzz {

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Why the answer to `bytes` breaks a rule; empty when it keeps them all (a request the
    // guard refuses never reaches the handlers, which keeps them too).
    QString run(QByteArrayView bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace backendfuzz
