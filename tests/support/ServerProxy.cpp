#include "ServerProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// The protocol's messages from the client: the first ones (an encryption
// request, the startup message) untyped, each later one a type byte, then
// its length, itself included, as 4 bytes big-endian.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

void AppendBigEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(value >> shift & 0xFF);
    }
}

std::string Message(char type, const std::string& body) {
    std::string message(1, type);
    AppendBigEndian(message, static_cast<std::uint32_t>(body.size() + 4));
    return message + body;
}

// The server's answer to a failed statement inside a transaction block that
// lives on: the error, and, once the client asks for it (at once for a simple
// query, at the Sync after a parse), that the server is ready again.
std::string ForgedError() {
    const std::string error = std::string("SERROR") + '\0' + "VERROR" + '\0' + "C08006" + '\0' +
                              "Mthe proxy failed the statement" + '\0' + '\0';
    return Message('E', error);
}

std::string ReadyInTransaction() {
    return Message('Z', "T");
}

// The SQL text of a simple query, or of a statement's parse (after the
// statement's name); empty for any other message.
std::string StatementText(const std::string& message) {
    if (message[0] == 'Q') {
        return message.substr(5, message.size() - 6);
    }
    if (message[0] != 'P') {
        return {};
    }
    const std::size_t text = message.find('\0', 5) + 1;
    return message.substr(text, message.find('\0', text) - text);
}

bool SendAll(int socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

int ConnectTo(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    const bool connected = connect(server, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    if (!connected) {
        close(server);
        return -1;
    }
    return server;
}

} // namespace

ServerProxy::ServerProxy(const std::string& serverHost, int serverPort)
    : host_(serverHost), serverPort_(serverPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener_);
        throw std::runtime_error("The proxy could not listen.");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

ServerProxy::~ServerProxy() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    close(listener_);
}

void ServerProxy::Fail(const std::vector<std::string>& queries, int times) {
    const std::lock_guard held(lock_);
    fail_ = queries;
    failsLeft_ = times;
}

std::vector<std::string> ServerProxy::Queries() const {
    const std::lock_guard held(lock_);
    return queries_;
}

void ServerProxy::Hold(const std::string& part, std::chrono::milliseconds wait) {
    const std::lock_guard held(lock_);
    holds_.emplace_back(part, wait);
}

bool ServerProxy::Forged(const std::string& message) {
    const std::lock_guard held(lock_);
    if ((message[0] != 'Q' && message[0] != 'P') || failsLeft_ == 0) {
        return false;
    }
    const std::string text = StatementText(message);
    const bool fails = std::ranges::any_of(fail_, [&](const std::string& failed) {
        if (failed.starts_with('*')) {
            return text.ends_with(failed.substr(1));
        }
        return failed.ends_with('*') ? text.starts_with(failed.substr(0, failed.size() - 1)) : text == failed;
    });
    if (fails && failsLeft_ > 0) {
        --failsLeft_;
    }
    return fails;
}

void ServerProxy::EndSessionAt(int message, bool passed) {
    const std::lock_guard held(lock_);
    endIn_ = message;
    endPassed_ = passed;
    ended_ = false;
}

std::optional<bool> ServerProxy::EndsHere() {
    const std::lock_guard held(lock_);
    if (endIn_ == 0 || --endIn_ > 0) {
        return std::nullopt;
    }
    ended_ = true;
    return endPassed_;
}

// The server's end of the socket closes only once the server has ended the
// session: closed with its answer unread, the socket would reset the
// connection, and the server might lose the message before it read it.
void ServerProxy::PassAndEnd(int server, const std::string& message) const {
    if (!SendAll(server, message)) {
        return;
    }
    shutdown(server, SHUT_WR);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd answer{server, POLLIN, 0};
        if (poll(&answer, 1, 50) > 0 && recv(server, buffer, sizeof(buffer), 0) <= 0) {
            return;
        }
    }
}

void ServerProxy::LoseAnswer(const std::string& text, const std::string& sent) {
    const std::lock_guard held(lock_);
    losses_.emplace_back(text, sent);
}

std::string ServerProxy::Lost(const std::string& message) {
    if (message[0] != 'Q') {
        return {};
    }
    const std::lock_guard held(lock_);
    const auto lost =
        std::ranges::find(losses_, StatementText(message), &std::pair<std::string, std::string>::first);
    return lost == losses_.end() ? std::string() : lost->second;
}

void ServerProxy::SendInstead(const std::string& text, const std::string& sent) {
    const std::lock_guard held(lock_);
    instead_.emplace_back(text, sent);
}

std::string ServerProxy::Instead(const std::string& message) {
    if (message[0] != 'Q') {
        return message;
    }
    const std::lock_guard held(lock_);
    const auto instead =
        std::ranges::find(instead_, StatementText(message), &std::pair<std::string, std::string>::first);
    if (instead == instead_.end()) {
        return message;
    }
    const std::string sent = Message('Q', instead->second + '\0');
    instead_.erase(instead);
    return sent;
}

bool ServerProxy::Answer(int client, std::string& pending, int& lost) {
    std::string passed;
    while (lost > 0 && pending.size() >= 5 && pending.size() >= 1 + BigEndian(pending, 1)) {
        const std::size_t size = 1 + BigEndian(pending, 1);
        if (pending[0] == 'Z') {
            --lost;
            passed += ForgedError() + pending.substr(0, size);
        }
        pending.erase(0, size);
    }
    if (lost == 0) {
        passed += std::exchange(pending, {});
    }
    return SendAll(client, passed);
}

void ServerProxy::HoldIfAsked(const std::string& message) const {
    const std::string text = StatementText(message);
    std::chrono::milliseconds wait{0};
    {
        const std::lock_guard held(lock_);
        for (const auto& [part, each] : holds_) {
            wait += text.find(part) != std::string::npos ? each : std::chrono::milliseconds{0};
        }
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ServerProxy::Accept() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int client = accept(listener_, nullptr, nullptr);
        const int server = client < 0 ? -1 : ConnectTo(host_, serverPort_);
        if (server < 0) {
            close(client);
            continue;
        }
        // The proxy sends each message on its own: without this each small
        // send after the first would wait for the peer's delayed ack.
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        threads_.emplace_back([this, client, server] { Pass(client, server); });
    }
}

// Passes the server's bytes on as they come, and the client's a message at a
// time, so that a failed query is answered in place of the server.
void ServerProxy::Pass(int client, int server) {
    std::string pending;
    std::string answer;
    int lost = 0; // the answers still to lose
    bool started = false;
    bool failedParse = false; // a parse was failed: its Sync is still to come
    for (bool open = true; open && !stop_;) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(ends, 2, 50) <= 0) {
            continue;
        }
        char buffer[65536];
        if (ends[1].revents != 0) {
            const ssize_t n = recv(server, buffer, sizeof(buffer), 0);
            answer.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            open = n > 0 && Answer(client, answer, lost);
        }
        if (open && ends[0].revents != 0) {
            const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            open = n > 0;
            pending.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        for (;;) {
            const std::size_t head = started ? 1 : 0;
            if (pending.size() < head + 4 || pending.size() < head + BigEndian(pending, head)) {
                break;
            }
            const std::size_t size = head + BigEndian(pending, head);
            const std::string message = pending.substr(0, size);
            pending.erase(0, size);
            // The startup message names the protocol's version 3.0; a
            // request for encryption comes before it.
            started = started || BigEndian(message, 4) == 196608;
            if (started && message[0] == 'Q') {
                const std::lock_guard held(lock_);
                queries_.push_back(message.substr(5, message.size() - 6));
            }
            if (const std::optional<bool> passed = started ? EndsHere() : std::nullopt) {
                if (*passed) {
                    PassAndEnd(server, message);
                }
                open = false;
                break;
            }
            if (failedParse) {
                // As the server does after an error, the messages up to the
                // Sync go nowhere.
                failedParse = message[0] != 'S';
                open = open && (failedParse || SendAll(client, ReadyInTransaction()));
            } else if (started && Forged(message)) {
                ++failed_;
                failedParse = message[0] == 'P';
                open = open && SendAll(client, ForgedError() + (failedParse ? "" : ReadyInTransaction()));
            } else if (const std::string sent = started ? Lost(message) : ""; !sent.empty()) {
                ++lost;
                open = open && SendAll(server, Message('Q', sent + '\0'));
            } else {
                if (started) {
                    HoldIfAsked(message);
                }
                open = open && SendAll(server, started ? Instead(message) : message);
            }
        }
    }
    close(client);
    close(server);
}
