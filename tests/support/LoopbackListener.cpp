/*
 * Listens on a loopback port that the system chooses, and lets a test wait for a bounded time for
 * one connection.
 */
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackListener::LoopbackListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // sin_port stays 0 from the zeroed address, so bind takes a free port, and getsockname then
    // reads back the port it took.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 64) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd_ >= 0) {
            close(fd_);
        }
        throw std::runtime_error("no loopback port to listen on");
    }
    port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    close(fd_);
}

int LoopbackListener::Accept(int milliseconds) const {
    pollfd waiting{fd_, POLLIN, 0};
    // Returns -1 when poll times out or fails; a ready listener is accepted with close-on-exec.
    return poll(&waiting, 1, milliseconds) == 1 ? accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC) : -1;
}
