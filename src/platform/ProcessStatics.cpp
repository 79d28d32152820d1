#include "platform/ProcessStatics.h"

#include <algorithm>

namespace platform {
namespace {
// Built on first use: statics of other files register during their own initialisation, in an
// order the language leaves open.
std::vector<ProcessStatics::Entry>& Entries() {
    static std::vector<ProcessStatics::Entry> entries;
    return entries;
}
}  // namespace

bool ProcessStatics::Add(Entry entry) {
    Entries().push_back(std::move(entry));
    return true;
}

void ProcessStatics::Remove(const std::string& name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

void ProcessStatics::ResetAll() {
    for (auto& e : Entries()) e.reset();
}

void ProcessStatics::Reset(const std::string& prefix) {
    for (auto& e : Entries())
        if (e.name.starts_with(prefix)) e.reset();
}

std::vector<std::string> ProcessStatics::Survivors() {
    std::vector<std::string> out;
    for (auto& e : Entries())
        if (!e.atFirstValue()) out.push_back(e.name);
    return out;
}

std::vector<std::string> ProcessStatics::Names() {
    std::vector<std::string> out;
    for (auto& e : Entries()) out.push_back(e.name);
    return out;
}

}  // namespace platform
