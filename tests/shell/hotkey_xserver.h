#pragma once
// A private X server for the end-to-end tests: Xvfb on a free display number.

#include <sys/types.h>

#include <string>

namespace velmora::test {

class XServer {
  public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Stops the server.
    ~XServer();

    // Starts Xvfb and waits until it accepts clients; false with error() set
    // when it cannot run here.
    bool start();
    // ":N", the value for DISPLAY.
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace velmora::test
