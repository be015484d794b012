#pragma once

// A loopback port of the test's own, taken by the system: nothing else listens
// on it. The system completes each connection's handshake into the backlog,
// whether or not the test accepts it.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return port_; }
    // A connection that came within the time given; -1 for none.
    int Accept(int milliseconds) const;

private:
    int fd_ = -1;
    int port_ = 0;
};
