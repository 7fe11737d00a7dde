#pragma once
// The two analytics clients the game reports to: a progression client (progression events
// with a status and a name; design events with custom fields) and an app-event client (named
// events with an optional value and parameters). One backend pair is current for the whole
// program: by default each client appends JSON lines to a file in the data folder.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One parameter value: none, a whole number, a number, a flag or a text.
using AnalyticsValue = std::variant<std::monostate, int64_t, double, bool, std::string>;

/// A value as readable text: "" for none, decimal numbers, "True"/"False", the text itself.
std::string AnalyticsText(const AnalyticsValue& value);

/// Parameters by key, enumerated in the order they were added.
class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Entry> entries);

    /// Appends a key; false (and nothing changes) if the key is there already.
    bool Add(std::string key, AnalyticsValue value);
    /// The value of a key, or null; valid until the parameters change.
    const AnalyticsValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool operator==(const AnalyticsParams&) const = default;

private:
    std::vector<Entry> entries_;
};

/// Status of a progression event.
enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

/// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

/// Receives progression and design events.
class ProgressionClient {
public:
    virtual ~ProgressionClient() = default;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    /// `value` is empty for an event without a value.
    virtual void DesignEvent(const std::string& eventName, const AnalyticsParams& customFields,
                             bool mergeFields, std::optional<double> value) = 0;
};

/// Receives named app events.
class AppEventClient {
public:
    virtual ~AppEventClient() = default;
    /// `valueToSum` is empty for an event without a value.
    virtual void Event(const std::string& eventName, std::optional<double> valueToSum,
                       const AnalyticsParams& parameters) = 0;
};

/// The current clients; never null.
ProgressionClient& Progression();
AppEventClient& AppEvents();
/// Replaces the clients (tests use the recording pair); null restores the file client.
void SetAnalyticsClients(std::shared_ptr<ProgressionClient> progression,
                         std::shared_ptr<AppEventClient> appEvents);

/// Appends one JSON object per event to `<dir>/analytics/progression.jsonl`. An empty `dir`
/// means the persistent data folder at the time of each event. A failed write is logged.
class FileProgressionClient : public ProgressionClient {
public:
    explicit FileProgressionClient(std::string dir = {}) : dir_(std::move(dir)) {}
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void DesignEvent(const std::string& eventName, const AnalyticsParams& customFields,
                     bool mergeFields, std::optional<double> value) override;

private:
    std::string dir_;
};

/// Appends one JSON object per event to `<dir>/analytics/app-events.jsonl`; as above.
class FileAppEventClient : public AppEventClient {
public:
    explicit FileAppEventClient(std::string dir = {}) : dir_(std::move(dir)) {}
    void Event(const std::string& eventName, std::optional<double> valueToSum,
               const AnalyticsParams& parameters) override;

private:
    std::string dir_;
};

/// One event as a recording client saw it.
struct AnalyticsRecord {
    enum class Kind { Progression, Design, AppEvent };
    Kind kind = Kind::AppEvent;
    ProgressionStatus status = ProgressionStatus::Start;  ///< Progression events only.
    std::string name;          ///< Progression name, design or app event name.
    AnalyticsParams params;    ///< Custom fields or parameters.
    bool mergeFields = false;  ///< Design events only.
    std::optional<double> value;
};

/// Both clients writing into one list, so tests see the order across clients.
class AnalyticsRecorder : public ProgressionClient, public AppEventClient {
public:
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void DesignEvent(const std::string& eventName, const AnalyticsParams& customFields,
                     bool mergeFields, std::optional<double> value) override;
    void Event(const std::string& eventName, std::optional<double> valueToSum,
               const AnalyticsParams& parameters) override;

    /// Every event so far, oldest first.
    std::vector<AnalyticsRecord> records;

    /// Makes a new recorder the current pair of clients and returns it.
    static std::shared_ptr<AnalyticsRecorder> Install();
};

}  // namespace engine
