// Call log and failure injection shared by every fake backend file. State lives in
// function-local statics so that calls made during static construction are logged too.
#include <map>
#include <utility>

#include "fake_control.h"

namespace fake {
namespace {

std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

struct Failure {
    int64_t result;
    int times;
};

std::map<std::string, Failure>& failures() {
    static std::map<std::string, Failure> table;
    return table;
}

std::vector<void (*)()>& resetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

}  // namespace

void logCall(std::string entry) { log().push_back(std::move(entry)); }

const std::vector<std::string>& calls() { return log(); }

std::vector<std::string> callNames() {
    std::vector<std::string> names;
    names.reserve(log().size());
    for (const auto& entry : log()) names.push_back(entry.substr(0, entry.find('(')));
    return names;
}

void clearCalls() { log().clear(); }

void failCall(const std::string& name, int64_t result, int times) {
    failures()[name] = Failure{result, times};
}

std::optional<int64_t> takeFailure(const std::string& name) {
    auto it = failures().find(name);
    if (it == failures().end()) return std::nullopt;
    int64_t result = it->second.result;
    if (it->second.times > 0 && --it->second.times == 0) failures().erase(it);
    return result;
}

void onReset(void (*reset)()) {
    for (auto hook : resetHooks())
        if (hook == reset) return;
    resetHooks().push_back(reset);
}

void resetAll() {
    log().clear();
    failures().clear();
    for (auto hook : resetHooks()) hook();
}

}  // namespace fake
