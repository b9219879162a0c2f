/*
 * Drives a helper program as a child process and learns everything about it from the lines it
 * prints on standard output. Requests go to it as signals, and the answer is awaited as a further
 * line. The output is searched from its beginning on each call, so the only state kept here is how
 * many reports to skip and how many settlings were requested.
 */
#include "stand_in.h"

#include <signal.h>

#include <filesystem>

#include <QJsonDocument>
#include <QJsonObject>

namespace quillmere::testing {

StandIn::StandIn(const std::string& executable, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment)
    : process_(
          [&] {
              std::vector<std::string> command{executable};
              command.insert(command.end(), arguments.begin(), arguments.end());
              return command;
          }(),
          environment, true) {}

QString StandIn::UniqueName() {
    std::string out;
    WaitUntil([&] {
        out = process_.Stdout();
        return out.find("bus :") != std::string::npos;
    });
    const std::size_t start = out.find("bus :");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = out.find('\n', start);
    // Skips "bus " but keeps the colon, which belongs to the name: "bus :1.42" and a newline give
    // ":1.42".
    return QString::fromStdString(out.substr(start + 4, end - start - 4));
}

bool StandIn::WaitShown() {
    return WaitUntil([&] { return process_.Stdout().find("shown\n") != std::string::npos; });
}

std::vector<StandIn::Received> StandIn::Reports() {
    std::vector<Received> reports;
    const std::string out = process_.Stdout();
    std::size_t line = 0;
    while (line < out.size()) {
        const std::size_t end = out.find('\n', line);
        if (end == std::string::npos) {
            // A last line without its newline is left for a later call, which parses everything
            // again.
            break;  // not whole yet
        }
        const std::string text = out.substr(line, end - line);
        line = end + 1;
        if (text.rfind("report ", 0) != 0) {
            continue;
        }
        // The sender starts at 7, the length of "report ", and runs to the next space; the rest is
        // JSON. Text that is not a JSON object becomes an empty map.
        const std::size_t space = text.find(' ', 7);
        reports.push_back(
            {QString::fromStdString(text.substr(7, space - 7)),
             QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(space + 1)))
                 .object()
                 .toVariantMap()});
    }
    return reports;
}

// Looks through all reports since the last Forget on each poll, so one that arrived before the
// call counts too.
QVariantMap StandIn::WaitFor(const std::function<bool(const QVariantMap&)>& condition,
                             std::chrono::milliseconds timeout) {
    QVariantMap found;
    WaitUntil(
        [&] {
            const std::vector<Received> reports = Reports();
            for (std::size_t i = forgotten_; i < reports.size(); ++i) {
                if (condition(reports[i].Report)) {
                    found = reports[i].Report;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

void StandIn::Forget() {
    // The count serves as the index of the first report WaitFor may look at, which holds because
    // Reports() starts from the first one each time.
    forgotten_ = Reports().size();
}

void StandIn::Release() {
    kill(process_.Pid(), SIGUSR1);
    WaitUntil([&] { return process_.Stdout().find("released\n") != std::string::npos; });
}

bool StandIn::Settle() {
    // The number ties the answer to this request: a second call waits for "settled 2" and is not
    // satisfied by the first answer. The newline keeps "settled 1" from matching "settled 10".
    const std::string line = "settled " + std::to_string(++settled_) + "\n";
    kill(process_.Pid(), SIGUSR2);
    return WaitUntil([&] { return process_.Stdout().find(line) != std::string::npos; });
}

// The file name is kept and only the folder changes. An earlier copy is replaced; a failed copy
// throws.
std::string StandIn::CopyElsewhere(const std::string& executable, const std::string& folder) {
    const std::filesystem::path copy =
        std::filesystem::path(folder) / std::filesystem::path(executable).filename();
    std::filesystem::copy_file(executable, copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

}  // namespace quillmere::testing
