#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A proxy on loopback between the tests' connections and the PostgreSQL
// server: it passes every message through, but a simple query or a
// statement's parse whose text is the one it is told to fail gets an error of
// the proxy's own and never reaches the server, so a statement fails while
// its session lives on.
class ServerProxy {
public:
    ServerProxy(const std::string& serverHost, int serverPort);
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    int Port() const { return port_; }
    // The query texts to fail from now on; none for none. A text ending in
    // "*" fails every query that begins with the rest, one beginning with it
    // every query that ends with the rest. Given times, only that many of
    // them fail, and those after them pass.
    void Fail(const std::vector<std::string>& queries, int times = -1);
    // A simple query, or a statement's parse, whose text holds the part
    // waits that long before it goes on to the server, as over a network that
    // stalls; the server sees nothing of it meanwhile.
    void Hold(const std::string& part, std::chrono::milliseconds wait);
    // A simple query whose text is the one given reaches the server as the
    // text sent instead, and the server's answer is lost on the way back:
    // the client gets the proxy's error, as when a network fails after the
    // server did the work.
    void LoseAnswer(const std::string& text, const std::string& sent);
    // Ends the session of the client message that comes that many messages
    // after this call, counted over every session (a session's startup
    // message is its first): before the message reaches the server, or once
    // it has (the server then reads it and finds the client gone, and no
    // answer comes back). Then it ends no more; 0 ends none.
    void EndSessionAt(int message, bool passed);
    // Whether it ended a session so since EndSessionAt was called.
    bool EndedSession() const { return ended_; }
    // The next simple query whose text is the one given reaches the server
    // as the text sent instead, once, and its answer comes back as the
    // server gives it.
    void SendInstead(const std::string& text, const std::string& sent);
    // How many queries it failed.
    int Failed() const { return failed_; }
    // The texts of the simple queries its clients sent, failed ones too.
    std::vector<std::string> Queries() const;

private:
    void Accept();
    void Pass(int client, int server);
    bool Forged(const std::string& message);
    // The text to send in place of a simple query whose answer is lost;
    // empty where it is not.
    std::string Lost(const std::string& message);
    // Passes the server's bytes on, but an answer that is lost up to its
    // ReadyForQuery, in whose place the error goes.
    bool Answer(int client, std::string& pending, int& lost);
    // The message to send on, that SendInstead may have replaced.
    std::string Instead(const std::string& message);
    // Waits as Hold says, or until the proxy stops.
    void HoldIfAsked(const std::string& message) const;
    // Whether the message is the one at which EndSessionAt ends its
    // session, and if so whether it passes it first.
    std::optional<bool> EndsHere();
    // Passes the message, lets the server read the client's end after it,
    // and takes in what the server still answers until it ends its session.
    void PassAndEnd(int server, const std::string& message) const;

    std::string host_;
    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> failed_{0};
    std::atomic<bool> ended_{false};
    mutable std::mutex lock_;
    std::vector<std::string> fail_;
    int failsLeft_ = -1; // -1: no end
    std::vector<std::pair<std::string, std::chrono::milliseconds>> holds_;
    std::vector<std::pair<std::string, std::string>> losses_;
    std::vector<std::pair<std::string, std::string>> instead_;
    std::vector<std::string> queries_;
    int endIn_ = 0;          // the messages still to pass before the one that ends its session; 0: none
    bool endPassed_ = false; // that message reaches the server
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};
