#pragma once
// A loopback port that never completes a connection: a listening socket whose accept queue is already
// full, so the kernel drops new connection attempts and the client waits (for connect time-outs).
// Linux only.

#include <QString>

namespace elmaro::test {

class BlackholeListener {
public:
    BlackholeListener();
    ~BlackholeListener();
    BlackholeListener(const BlackholeListener&) = delete;
    BlackholeListener& operator=(const BlackholeListener&) = delete;

    bool ok() const { return port_ != 0; }
    quint16 port() const { return port_; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(port_); }

private:
    int listener_ = -1;
    int fillers_[4] = {-1, -1, -1, -1};
    quint16 port_ = 0;
};

} // namespace elmaro::test
