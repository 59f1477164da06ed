#include "blackhole_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace elmaro::test {

BlackholeListener::BlackholeListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 0) != 0)
        return;
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    // Fill the accept queue (never accepted), so later attempts hang in the handshake.
    for (int& filler : fillers_) {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    // The first handshake completes into the queue (which it then fills): wait until it has.
    pollfd first{fillers_[0], POLLOUT, 0};
    if (::poll(&first, 1, 5000) != 1) return;
    port_ = ntohs(addr.sin_port);
}

BlackholeListener::~BlackholeListener() {
    for (int filler : fillers_)
        if (filler >= 0) ::close(filler);
    if (listener_ >= 0) ::close(listener_);
}

} // namespace elmaro::test
