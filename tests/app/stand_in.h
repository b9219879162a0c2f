#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QVariantMap>

#include "child_process.h"

namespace quillmere::testing {

// The stand-in program (stand_in_program.cpp) as a child of the test, and
// what it has been told, with who told it. Started from the build's
// executable it can pass for Quillmere where that executable is listed;
// started from a copy elsewhere it is an impostor.
class StandIn {
  public:
    struct Received {
        QString Sender;
        QVariantMap Report;
    };

    StandIn(const std::string& executable, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment);

    pid_t Pid() const { return process_.Pid(); }
    // Its unique name on the bus, once it has one; empty if it never does.
    QString UniqueName();
    // Whether its window is shown and active.
    bool WaitShown();
    // Every report so far.
    std::vector<Received> Reports();
    // The first report after the last Forget that satisfies the condition;
    // empty when none comes in time.
    QVariantMap WaitFor(const std::function<bool(const QVariantMap&)>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Forget();
    // Gives the program's name back; its window stays.
    void Release();
    // Returns once every report the bus had taken for it is in Reports().
    bool Settle();
    std::string Stderr() { return process_.Stderr(); }
    ChildProcess& Process() { return process_; }

    // A copy of the executable in the folder, which no list names.
    static std::string CopyElsewhere(const std::string& executable, const std::string& folder);

  private:
    ChildProcess process_;
    std::size_t forgotten_ = 0;
    int settled_ = 0;
};

}  // namespace quillmere::testing
