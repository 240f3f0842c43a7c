// Call log and failure injection shared by every fake backend file, and the list of reset
// steps the areas of fake_state.h register.
#include <map>
#include <utility>

#include "fake_control.h"
#include "fake_state.h"

namespace fake {
namespace {

struct Failure {
    int64_t result;
    int times;
};

struct Calls {
    std::vector<std::string> log;
    std::map<std::string, Failure> failures;
};

std::vector<std::string>& log() { return detail::area<Calls>().log; }
std::map<std::string, Failure>& failures() { return detail::area<Calls>().failures; }

// The registry itself: a function-local static, so areas made during static construction
// find it ready. Never destroyed, like the areas.
std::vector<void (*)()>& resetHooks() {
    static auto& hooks = *new std::vector<void (*)()>;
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
    for (auto hook : resetHooks()) hook();
}

}  // namespace fake
