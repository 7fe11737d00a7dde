/*
 * Turns each analytics event into one line of JSON appended to a file, or into a record in memory
 * when a recorder is installed. Callers reach the clients through Progression() and AppEvents(),
 * which both read the pair held in Current(); SetAnalyticsClients swaps that pair. A file client
 * builds the complete text first, then AppendLine finds the folder, creates it if needed and
 * writes. A failed write ends in a log line, so the caller learns nothing of it.
 */
#include "engine/platform/analytics_client.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

using ordered_json = nlohmann::ordered_json;

std::string DoubleText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, in
    // any locale: 0.1 becomes "0.1" and 2.0 becomes "2". The longest such text has 24 characters,
    // so the buffer suffices.
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

ordered_json ToJson(const AnalyticsValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        // JSON has no NaN or infinity, so both become null here, while AnalyticsText spells them
        // out.
        if (!std::isfinite(*d)) return nullptr;
        return *d;
    }
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

ordered_json ToJson(const AnalyticsParams& params) {
    // Starting from an object makes empty parameters come out as {} and not null.
    ordered_json out = ordered_json::object();
    for (const auto& [key, value] : params) out[key] = ToJson(value);
    return out;
}

// No value leaves the key out; NaN or infinity writes the key with null, so a reader can tell the
// two apart.
void AddValue(ordered_json& j, std::optional<double> value) {
    if (!value) return;
    j["value"] = std::isfinite(*value) ? ordered_json(*value) : ordered_json(nullptr);
}

// Invalid UTF-8 in a name or text is replaced, never thrown.
std::string Dump(const ordered_json& j) {
    // Indent -1 keeps the text on one line, and line breaks inside strings are escaped, so an
    // event cannot spread over several lines of the file.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string ProgressionJson(ProgressionStatus status, const std::string& progression) {
    ordered_json j;
    j["kind"] = "progression";
    j["status"] = ProgressionStatusName(status);
    j["progression"] = progression;
    return Dump(j);
}

// mergeFields is only recorded, not acted on here. The "kind" key tells these lines from
// progression events, which share the file.
std::string DesignJson(const std::string& eventName, const AnalyticsParams& fields,
                       bool mergeFields, std::optional<double> value) {
    ordered_json j;
    j["kind"] = "design";
    j["event"] = eventName;
    AddValue(j, value);
    j["fields"] = ToJson(fields);
    j["mergeFields"] = mergeFields;
    return Dump(j);
}

std::string AppEventJson(const std::string& eventName, std::optional<double> valueToSum,
                         const AnalyticsParams& parameters) {
    ordered_json j;
    j["event"] = eventName;
    AddValue(j, valueToSum);
    j["params"] = ToJson(parameters);
    return Dump(j);
}

// Opens, appends and closes per event: events are rare and a crash loses nothing.
void AppendLine(const std::string& dir, const char* file, const std::string& line) {
    const std::string base = dir.empty() ? Application::persistentDataPath() : dir;
    if (base.empty()) {
        Log::Error(std::string("analytics: no data folder; event for ") + file + " dropped");
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(base) / "analytics";
    const std::filesystem::path path = folder / file;
    // With an error code the call reports a failed creation without throwing; a folder that
    // already exists is no error, so this can run for every event.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("analytics: cannot create " + folder.string() + ": " + ec.message());
        return;
    }
    // Binary mode keeps the line end a single byte on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out << line << '\n';
    // Flushing here brings a late write error, such as a full disk, into the stream state before
    // the test below; the destructor would swallow it.
    if (out) out.flush();
    if (!out) Log::Error("analytics: cannot write " + path.string() + ": " + std::strerror(errno));
}

struct Clients {
    std::shared_ptr<ProgressionClient> progression;
    std::shared_ptr<AppEventClient> appEvents;
};

// Built on the first call, so the file clients are in place however early an event arrives.
Clients& Current() {
    static Clients c{std::make_shared<FileProgressionClient>(),
                     std::make_shared<FileAppEventClient>()};
    return c;
}

}  // namespace

std::string AnalyticsText(const AnalyticsValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return DoubleText(*d);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first value: a=1, a=2 leaves a=1.
    for (const Entry& e : entries) Add(e.first, e.second);
}

bool AnalyticsParams::Add(std::string key, AnalyticsValue value) {
    if (Contains(key)) return false;
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a number outside 0 to 2 cast to the enum.
    return "unknown";
}

// The reference does not keep the client alive: SetAnalyticsClients may destroy it, so fetch it
// again for each event.
ProgressionClient& Progression() { return *Current().progression; }
AppEventClient& AppEvents() { return *Current().appEvents; }

void SetAnalyticsClients(std::shared_ptr<ProgressionClient> progression,
                         std::shared_ptr<AppEventClient> appEvents) {
    Clients& c = Current();
    c.progression =
        progression ? std::move(progression) : std::make_shared<FileProgressionClient>();
    c.appEvents = appEvents ? std::move(appEvents) : std::make_shared<FileAppEventClient>();
}

void FileProgressionClient::ProgressionEvent(ProgressionStatus status,
                                             const std::string& progression) {
    AppendLine(dir_, "progression.jsonl", ProgressionJson(status, progression));
}

void FileProgressionClient::DesignEvent(const std::string& eventName,
                                        const AnalyticsParams& customFields, bool mergeFields,
                                        std::optional<double> value) {
    AppendLine(dir_, "progression.jsonl", DesignJson(eventName, customFields, mergeFields, value));
}

void FileAppEventClient::Event(const std::string& eventName, std::optional<double> valueToSum,
                               const AnalyticsParams& parameters) {
    AppendLine(dir_, "app-events.jsonl", AppEventJson(eventName, valueToSum, parameters));
}

void AnalyticsRecorder::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Progression;
    r.status = status;
    r.name = progression;
    records.push_back(std::move(r));
}

void AnalyticsRecorder::DesignEvent(const std::string& eventName,
                                    const AnalyticsParams& customFields, bool mergeFields,
                                    std::optional<double> value) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Design;
    r.name = eventName;
    r.params = customFields;
    r.mergeFields = mergeFields;
    r.value = value;
    records.push_back(std::move(r));
}

void AnalyticsRecorder::Event(const std::string& eventName, std::optional<double> valueToSum,
                              const AnalyticsParams& parameters) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::AppEvent;
    r.name = eventName;
    r.params = parameters;
    r.value = valueToSum;
    records.push_back(std::move(r));
}

std::shared_ptr<AnalyticsRecorder> AnalyticsRecorder::Install() {
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // One object fills both slots, which is what puts both clients' events in one list. It stays
    // current until SetAnalyticsClients is called again.
    SetAnalyticsClients(recorder, recorder);
    return recorder;
}

}  // namespace engine
